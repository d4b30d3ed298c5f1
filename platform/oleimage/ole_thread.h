// Whether the calling thread has OLE started (the picture loader needs it).
#pragma once

namespace oleimage {

bool OleStartedOnThisThread();

} // namespace oleimage
