// The kinds of day the notifications are written for.
#pragma once

namespace mt {

enum class NotiType { NONE = 0, Monday_Thursday = 1, Friday = 2, Weekend = 3 };

} // namespace mt
