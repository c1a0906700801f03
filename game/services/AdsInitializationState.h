#pragma once
namespace salto {

// How far the primary network's kit has started.
enum class AdsInitializationState : int { NotInitialized = 0, WaitingForInitialization = 1, Initialized = 2 };

}  // namespace salto
