/*
 * Holds the one clock state that the Time accessors read.
 */
#include "core/Time.h"

namespace engine {
Time::State Time::state;
}
