#pragma once
// The splash window shown while the program starts: a borderless stay-on-top
// window of 300 x 180 pixels centred on the screen, with a picture, the
// program name at the bottom left and a "Loading..." text. It hides itself
// after 5 seconds or when the main window hides it.

#include <QWidget>

class QLabel;
class QTimer;

class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SplashWidth = 300;
    static constexpr int SplashHeight = 180;
    static constexpr int ShowTime = 5000; // ms

    // pictureFile: a picture shown at its own size, centred, instead of the
    // built-in one; empty or unreadable keeps the built-in picture.
    explicit TSplashForm(const QString &pictureFile, QWidget *parent = nullptr);

    // Shows the splash screen at once; it hides itself after ShowTime.
    void ShowSplash();
    void HideSplash();
    void ApplyLanguage();

    QLabel *Picture() const { return FPicture; }

private:
    QLabel *FPicture;
    QLabel *FAppName;
    QLabel *FLoading;
    QTimer *FHideTimer;
};
