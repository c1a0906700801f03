/*
 * Tells whether JumpRecorder is idle, sampling a jump or replaying one.
 */
#pragma once
#include <cstdint>

namespace salto {

enum class JumpRecordState : std::int32_t { Wait = 0, Record = 1, Show = 2 };

}  // namespace salto
