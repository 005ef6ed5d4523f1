#pragma once

#include <QString>

namespace zelvora::wire {

// The "Operations" section of docs/protocol.md in Markdown, rendered from
// catalogue(): one entry per operation in catalogue order with its command,
// parameters, answer, table columns and meaning. The page holds exactly this
// text between its operation markers, and a test keeps the two equal.
QString islemTablosu();

} // namespace zelvora::wire
