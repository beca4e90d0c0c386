#pragma once
// Tuning constants that the simulation and the gameplay view still read
// directly instead of from data assets: air and ground timings, plane
// changes, collision correction, enemy repulsion, camera framing, damage
// reduction and counter thresholds. Durations are frames of 1/60 s. The fixed-
// point values are given by their raw 16.16 value, which is what the
// simulation computes with (PlaneShiftSpeed is 0.0599976, not 0.06).
//
// Compile-time constants: any thread, even during static initialisation.

#include "core/fix.h"
#include "core/vec3.h"

#include <cstdint>

namespace obsolete_gameplay_globals {

inline constexpr int32_t MinAirReductionTime = 180;
inline constexpr float AirReductionCoef = 0.05f;
inline constexpr float VulnerableOnGroundTime = 40.0f;
inline constexpr float DamageRequiredForHeavyHitCue = 10.0f;
inline constexpr bool IsDemo = false;
inline constexpr float AirLightHitVerticalVelocity = 0.15f;
inline constexpr float DistanceBetweenPlanes = 1.2f;
inline constexpr Fix PlaneShiftSpeed = Fix(3932);
inline constexpr Fix MaxCollisionCorrectionPerIteration = Fix(3277);
inline constexpr int32_t CollisionIterationCount = 2;
inline constexpr float EnemyRepulsion = 0.005f;
inline constexpr float EnemyRepulsionDistance = 0.1f;
inline constexpr float CameraFieldOfView = 1.3962635f;  // 80 degrees
inline constexpr float CameraNearPlaneDistance = 0.1f;
inline constexpr float CameraXOffsetMax = 2.5f;
inline constexpr float CameraXOffsetDampingFactor = 0.05f;
inline constexpr float CameraXOffsetSpeedMax = 0.03f;
inline constexpr float CameraYAdditionalHeight = 1.1f;
inline constexpr float CameraDistanceMin = 5.8f;
inline constexpr float CameraDistanceMax = 12.0f;
inline constexpr float CameraGroundOffset = 0.32f;
inline constexpr float CameraAspectRatioCoef = 0.7f;
inline constexpr float CameraSidesXCoef = 1.0f;
inline constexpr Vec3 CameraDampingFactor = Vec3(0.15f, 0.07f, 0.07f);
inline constexpr float WallDistanceBehindCharacter = 6.0f;
inline constexpr float MinLifeToCreateContinue = 10.0f;
inline constexpr float MainCharacterMaxLife = 500.0f;
inline constexpr float DamageReducFirstInflection = 50.0f;
inline constexpr float DamageReducSecondInflectionSource = 500.0f;
inline constexpr float DamageReducSecondInflectionDest = 90.0f;
inline constexpr int32_t JustDefendTiming = 20;
inline constexpr float DefaultDamagesForCounter = 100.0f;
inline constexpr float DefaultDamagesForCounterForPlayers = 50.0f;
inline constexpr int32_t TimeBeforeCounterTimerReset = 30;
inline constexpr float DamagesForCounterDecreaseSpeed = 2.0f;
inline constexpr int32_t OnGroundDuration = 80;
inline constexpr int32_t FastOnGroundDuration = 50;
inline constexpr Fix BackDashStaminaCost = Fix::from_int(34);
inline constexpr int32_t BackDashInvincibilityDuration = 15;
inline constexpr float JumpCancelStaminaCost = 34.0f;
inline constexpr float BackDashCancelAdditionalStaminaCost = 16.0f;
inline constexpr int32_t TimeForAirRecover = 60;

}  // namespace obsolete_gameplay_globals
