#include "Drawing.h"

namespace Tessarin {

template class BasicDrawing<Surface, MessagePump>;

} // namespace Tessarin
