/*
 * Instantiates the virtual-call drawing here; the header's extern declaration leaves its users to
 * link against it.
 */
#include "figures/Drawing.h"

namespace Tessarin {

template class BasicDrawing<Surface, MessagePump>;

} // namespace Tessarin
