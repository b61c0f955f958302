// "Не менять во время игр и презентаций": a timed change that falls while a
// full-screen program or a presentation has the screen waits until it no
// longer has it. Changes the user asks for never wait.
#pragma once

namespace pictures {

// Whether a state of SHQueryUserNotificationState is one in which Windows
// itself holds back its notifications for a full-screen program: busy (2),
// Direct3D full screen (3), presentation mode (4). Not "app" (7), which an
// open Start menu gives as well; 0 (the state could not be had) is not.
bool screenIsTaken(int notificationState);

// The timed change that waits for the screen.
class QuietChange {
public:
    // How often a waiting change looks at the screen again.
    static constexpr unsigned kRetryMilliseconds = 5000;

    explicit QuietChange(bool enabled) : enabled_(enabled) {}
    // Turned off while a change waits, the change happens at the next retry.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // The timer fell due with the screen in state. True: change now. False:
    // the change waits; ask again with retry() every kRetryMilliseconds.
    bool timerDue(int notificationState);
    // A waiting change looks at the screen again. True: change now (the
    // wait is over); false: it waits on (or none was waiting).
    bool retry(int notificationState);
    // The user changed the picture: a change that waited has been served.
    void userChanged() { waiting_ = false; }

    bool waiting() const { return waiting_; }

private:
    bool enabled_;
    bool waiting_ = false;
};

}  // namespace pictures
