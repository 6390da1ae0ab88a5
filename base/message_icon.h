#pragma once
// The icon of a message box, for the core's messages and the toolkit's boxes alike.

namespace zeb {

enum class message_icon { none, information, exclamation, question };

}  // namespace zeb
