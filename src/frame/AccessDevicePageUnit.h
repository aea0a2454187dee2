#pragma once
// The "Device Operation" sub-page of the access page: the cards stored in the
// door station backed up to a file, restored from one, added, deleted,
// viewed and cleared, and its manager cards set. Every operation reads what
// it needs from the device again; the sequences are those of AccessCardOpsUnit.

#include "AccessCardOpsUnit.h"
#include "DeviceDataUnit.h"
#include "UserInterfaceUnit.h"

#include <QWidget>

class QCheckBox;
class TDefDeviceWorkFrame;

// The card file prompts of both access sub-pages: card list files (.acd) and CSV.
extern const TFilePrompt OpenAccessDialog;
extern const TFilePrompt SaveAccessDialog;

// The card sequences of both sub-pages behind the busy cursor and the frame's
// progress bar: all cards of the device, and a list written as the device's
// whole card store (verified when asked; successMessage: as RestoreCards).
TDeviceCards ReadCardsShowingProgress(const TDeviceOps &ops);
void RestoreCardsShowingProgress(const TDeviceOps &ops, const TCardList &cards, bool verify,
                                 const QString &successMessage = QString());

class TAccessDevicePage : public QWidget
{
    Q_OBJECT
public:
    explicit TAccessDevicePage(TDefDeviceWorkFrame &frame);

    void ApplyLanguage();
    // "Verify": restores read the cards back and resume a broken write.
    bool Verify() const;

    enum class TViewMode { View, Delete, Download };
    // Shows the card view dialog; closing it otherwise than with OK in
    // Download mode abandons the calling action silently.
    void ShowCardView(TViewMode mode, const TCardList &cards, const QString &addCard, const QString &delCard);

    // Button handlers (public so tests can run them).
    void Btn_BackupAccessClick();
    void Btn_RestoreAccessClick();
    void Btn_AddAccessClick();
    void Btn_DeleteAccessClick();
    void Btn_ViewCardClick();
    void Btn_ClearCardClick();
    void Btn_SettingManangerCardClick();

private:
    void BuildLayout();
    void CheckDeviceLinked() const;
    // Reads the device's cards and shows them in the card view dialog.
    void ViewDeviceCards(TViewMode mode);

    TDefDeviceWorkFrame &FFrame;
    QCheckBox *FChk_Verify = nullptr;
};
