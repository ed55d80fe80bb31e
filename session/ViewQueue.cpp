/*
 * Empties the slot into the caller's hands; call only while Waits().
 */
#include "session/ViewQueue.h"

namespace Tessarin {

View ViewQueue::Take()
{
    const View view = *waiting;
    waiting.reset();
    return view;
}

} // namespace Tessarin
