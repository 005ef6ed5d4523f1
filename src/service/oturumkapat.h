#pragma once

namespace zelvora {

class Connection;

// Ends the session `bagc` carries, so its key opens nothing after the program
// has gone. The user is leaving and waits for nothing: a server that does not
// answer within a second is left alone, and the session then ends by itself.
void OturumuKapat(const Connection &bagc);

} // namespace zelvora
