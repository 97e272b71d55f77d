// Errors raised on the module's own display connections belong to the
// module: Xlib's default handler would end the host's process. A chained
// handler keeps them and passes every other connection's errors to the
// handler that was installed before.
#pragma once

#include "window/x11/x11_headers.h"

// Starts keeping the errors of display; balanced by forgetErrors.
void keepErrors(Display* display);
void forgetErrors(Display* display);
// Waits until the server has handled every request sent so far and returns
// the code of the first error since the last call, 0 when there was none.
int takeError(Display* display);
