/*
 * Answers who occupies the slots of an online session and turns the session records into text. The
 * slot tests go through controller(), which reports noController when the pair is absent, so they
 * need no null check. The table's methods walk its slots and skip absent ones.
 */
#include "schema/online_records.h"

#include <string>

std::string MachineId_s::ToString() const
{
    return "steamGamerId: " + std::to_string(machineId);
}

namespace online {

std::string MachineControllerPair::ToString() const
{
    return "machineId: " + machineId.ToString() + " controllerId: " + std::to_string(controllerId);
}

int32_t InternalPlayerSlot::LocalControllerId() const
{
    // A localToMaster slot on controller 4 gives 4; a distantToMaster slot with the same pair
    // gives -1.
    return type == PlayerSlotTypeEnum::localToMaster ? controller() : noController;
}

void InternalPlayerSlot::reset()
{
    type = PlayerSlotTypeEnum::undetermined;
    // A new pair is installed and the old one is not edited, so another holder of the old pointer
    // keeps its values.
    machineAndController = std::make_shared<MachineControllerPair>();
}

bool InternalPlayerSlot::is_assigned_local_player() const
{
    return type == PlayerSlotTypeEnum::localToMaster && controller() != noController;
}

bool InternalPlayerSlot::is_assigned_online_player() const
{
    return type == PlayerSlotTypeEnum::distantToMaster && controller() != noController;
}

namespace {
const char* slot_type_name(PlayerSlotTypeEnum type)
{
    switch (type) {
    case PlayerSlotTypeEnum::undetermined: return "undetermined";
    case PlayerSlotTypeEnum::localToMaster: return "localToMaster";
    case PlayerSlotTypeEnum::distantToMaster: return "distantToMaster";
    }
    // Reached by a number outside the declared values.
    return "";
}
}  // namespace

std::string InternalPlayerSlot::ToString() const
{
    const std::string device = machineAndController ? machineAndController->ToString() : std::string();
    return std::string("PlayerType: ") + slot_type_name(type) + " | device: " + device;
}

int32_t InternalAllPlayerSlots::get_player_count() const
{
    int32_t count = 0;
    // Stricter than the assigned tests: a localToMaster slot with controller 0 but machine id 0 is
    // assigned, yet not counted here.
    for (const auto& slot : slotArray)
        if (slot && slot->machineAndController && slot->machineAndController->is_valid()) ++count;
    return count;
}

bool InternalAllPlayerSlots::IsPaused() const
{
    for (const auto& slot : slotArray)
        if (slot && slot->gameplayStatus == GameplayStatusEnum::pause) return true;
    return false;
}

std::string InternalAllPlayerSlots::ToString() const
{
    std::string text;
    for (const auto& slot : slotArray) text += (slot ? slot->ToString() : std::string()) + " || ";
    return text;
}

}  // namespace online
