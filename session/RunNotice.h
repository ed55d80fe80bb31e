#pragma once

#include "figures/View.h"

namespace Tessarin {

/// What a session tells its front end about an outermost run: that it began, that the view
/// it draws out of sight has caught up, and that it ended. A front end that shows the
/// picture needs nothing else to know which picture to show.
struct RunNotice {
    enum class Kind {
        /// The run begins to draw `view`. A run that draws the latest run again for another
        /// view draws `outOfSight` until it has caught up with the picture the user last saw
        /// (or to its end): the front end goes on showing what it showed.
        Began,
        /// A run drawn out of sight has as much of its picture as the run it draws again had
        /// when it was stopped for the view; it grows on in sight from here.
        CaughtUp,
        /// The run has returned.
        Ended,
    };
    Kind kind = Kind::Began;
    /// The view the run draws.
    View view;
    /// Began: the run draws the latest run again for a view asked for (no progress of its
    /// own), out of sight for now if `outOfSight`.
    bool redraw = false;
    bool outOfSight = false;
    /// Ended: a cancel stopped the run before its end (now or, for a run drawn again, when it
    /// was first drawn), so its picture does not hold all of the figure.
    bool cutShort = false;
    /// Ended: the run was stopped for another view, so its picture is not yet what its view
    /// will show.
    bool interrupted = false;
    /// Ended: another view waits and is drawn next (after a run stopped for it, or after a
    /// run a drag let go to its end).
    bool viewWaits = false;
    /// Ended: a close was asked for while the run went on, and is due now.
    bool closeDue = false;
};

} // namespace Tessarin
