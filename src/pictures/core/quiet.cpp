/*
 * Decides whether a timed change happens now or waits for the screen, keeping waiting_ set from
 * timerDue() until a retry() or userChanged() ends the wait.
 */
#include "pictures/core/quiet.h"

namespace pictures {

bool screenIsTaken(int notificationState) {
    return notificationState == 2 || notificationState == 3 || notificationState == 4;
}

void QuietChange::setEnabled(bool enabled) { enabled_ = enabled; }

bool QuietChange::timerDue(int notificationState) {
    waiting_ = enabled_ && screenIsTaken(notificationState);
    return !waiting_;
}

bool QuietChange::retry(int notificationState) {
    if (!waiting_) return false;
    // Recomputed here, so turning the feature off releases the waiting change.
    waiting_ = enabled_ && screenIsTaken(notificationState);
    return !waiting_;
}

}  // namespace pictures
