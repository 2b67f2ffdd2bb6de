#pragma once
#include <optional>
#include <string>

namespace handset {

// The party and subject of the mail that the selected list item stands for.
struct MailHeading {
    std::string party;  // the sender of a received mail, the recipient of a sent one
    std::string subject;
};

// What the shell asks of the mail side (screens, sending, receiving); the mail part
// implements it, the shell's tests fake it.
class MailScreens {
public:
    virtual ~MailScreens() = default;
    virtual void ShowMailMenu() = 0;
    // The new-mail layout; keeps the three fields' texts and the attached photo.
    virtual void ShowComposeView() = 0;
    // Refills the address list and receives waiting mail.
    virtual void RefreshAddressesAndReceive() = 0;
    // Sends what the new-mail screen holds; returns normally when nothing was sent.
    virtual void SendMail() = 0;
    // The camera panel, the attached-photo panel, the up key and the centre key.
    virtual void HidePhotoPanelsAndKeys() = 0;
    // The selected mail of the received or sent list; none when no item is selected.
    virtual std::optional<MailHeading> SelectedReceivedMail() = 0;
    virtual std::optional<MailHeading> SelectedSentMail() = 0;
};

}  // namespace handset
