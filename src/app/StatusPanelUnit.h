#pragma once
// One panel of the main window's status bar: an icon from the status icon
// list (or none) followed by a text.

#include <QLabel>
#include <QWidget>

// The status icon list.
enum TStatusIcon {
    siNone = -1,
    siPortOpen = 0,
    siPortClosed = 1,
    siDeviceLinked = 2,
    siDeviceUnlinked = 3,
};

class TStatusPanel : public QWidget
{
    Q_OBJECT
public:
    TStatusPanel(const QString &name, int width, QWidget *parent = nullptr);

    TStatusIcon Icon() const { return FIcon; }
    void SetIcon(TStatusIcon icon);
    QString Text() const { return FText->text(); }
    void SetText(const QString &text) { FText->setText(text); }

private:
    TStatusIcon FIcon = siNone;
    QLabel *FImage;
    QLabel *FText;
};
