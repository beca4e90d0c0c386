// The controllers' operations: the base intents, the AI's frame until its
// trees run, and the player's decoding of the frame's input record.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/game.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

#include <cstdlib>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;

constexpr Fix stickThreshold{24904};         // 0.38: a component counts from raw 24905
constexpr Fix crouchThreshold{-45875};       // -0.7
constexpr Fix struggleThreshold{58982};      // 0.9
// Both ends count: a tap measured at 1 to 14 frames is in time. It also limits how long a single
// quick tap may be held.
constexpr int32_t tapWindow = 14;            // frames between two taps of a double tap
// Shared by two uses: a hold counts once its timer is above 20, so from the 21st frame, and a
// buffered jump, recover or dash starts its countdown here.
constexpr int32_t holdFrames = 20;

bool pushed(Fix component) { return component > stickThreshold; }
bool pulled(Fix component) { return component < -stickThreshold; }
Fix sign_of(Fix value) { return value > Fix() ? Fix::from_int(1) : value < Fix() ? Fix::from_int(-1) : Fix(); }
Fix abs_of(Fix value) { return value < Fix() ? -value : value; }

// True only on the frame a button goes down, so holding it doesn't repeat the press.
bool newly(const Inputs& now, const Inputs& before, uint8_t bit) { return now.has(bit) && !before.has(bit); }

}  // namespace

// Clears the intents and held counts but none of the player's buffer timers. The large tap time
// reads as a tap long past, where 0 would mean one made this frame.
void CharacterController::ResetCommands()
{
    direction = Fix();
    JumpDirection = 0;
    JumpDirectionZ = Fix();
    WalkFactor = Fix();
    EasyDash = Fix();
    Crouch = Jump = Guard = PrepareDash = PrepareFury = pickup = HoldForward = JustDefend = JumpCancel = Recover = false;
    jumpLevelSpaceSpeed = Dash = digitalStickDirection = analogStickDirection = FixVec2();
    publicTimeTillTapStick = 99999;
    AttackButton = MoveConditionEnum::None;
    Command = MoveCommandEnum::none;
    Move = String();
    for (int32_t& held : AttackButtonHeld) held = 0;
}

// Returns true when a scripted walk has supplied this frame's intents, and the caller must then
// leave the input alone. The sign gives the side and the size gives the pace: -0.5 becomes a stick
// of (-1, 0) with WalkFactor 0.5. As soon as the character can be controlled the value is zeroed,
// so the walk can't resume later by itself.
bool CharacterController::update_cinematic_walk()
{
    const std::shared_ptr<Character>& character = game::character;
    if (character->CanBeControlled()) {
        cinematicWalkDirectionAndCoefX = Fix();
        return false;
    }
    if (cinematicWalkDirectionAndCoefX == Fix()) return false;
    analogStickDirection = FixVec2(sign_of(cinematicWalkDirectionAndCoefX), Fix());
    WalkFactor = abs_of(cinematicWalkDirectionAndCoefX);
    Crouch = Jump = Guard = PrepareDash = PrepareFury = false;
    publicTimeTillTapStick = 99999;
    AttackButton = MoveConditionEnum::None;
    Command = MoveCommandEnum::none;
    return true;
}

// Steers to the goto position by filling in the same intents a player would. A destination within
// _autoGotoJumpMinDistance is walked to, a farther one is jumped to: with a limit of 3, a distance
// of 2 walks and 5 jumps.
void CharacterController::update_auto_goto()
{
    const Character& character = *game::character;
    const FixVec2 destination = character._autoGotoPosition;
    FixVec2 toward = destination - character.LevelSpacePosition();
    const Fix distance = toward.normalize_and_get_magnitude_can_be_zero();
    Crouch = Jump = Guard = PrepareDash = PrepareFury = false;
    publicTimeTillTapStick = 99999;
    AttackButton = MoveConditionEnum::None;
    Command = MoveCommandEnum::none;
    Move = String();
    // A direction set with the goto wins over the one toward the destination. With neither, the
    // earlier direction stays.
    if (character._autoGotoDirection != Fix()) direction = character._autoGotoDirection;
    else if (toward.x != Fix()) direction = sign_of(toward.x);
    analogStickDirection = toward;
    if (character._autoGotoJumpMinDistance >= distance) {
        WalkFactor = Fix::from_int(1);
        return;
    }
    Jump = true;
    // The jump goes toward the destination (facing it when it lies straight
    // in depth): a player's jump without a direction is a neutral one, which
    // goes straight up and never gets there.
    const Fix side = toward.x != Fix() ? toward.x : character.get_Direction();
    JumpDirection = side < Fix() ? -1.0f : 1.0f;
    const std::shared_ptr<CharacterData>& data = character.Data();
    const Fix verticalSpeed = (data ? data->jumpVerticalSpeed : Fix()) * game::Config().hitVerticalForceMultiplier;
    jumpLevelSpaceSpeed = character.get_speed_to_jump_to_target(destination, verticalSpeed, Fix::MaxValue);
}

// Marks these buttons as already down, so one held while the controller starts isn't taken for a
// new press. It has to be released first.
void PlayerCharacterController::init()
{
    previousInputs.set(Inputs::jumpBit);
    previousInputs.set(Inputs::attackXBit);
    previousInputs.set(Inputs::attackYBit);
    previousInputs.set(Inputs::pickupThrowBit);
}

// Uses up the buffered input so that one press can't start a second move. Timers go to -1, already
// expired for the countdown in update(), and the tap time goes far beyond tapWindow so an earlier
// tap can't complete a double tap.
void PlayerCharacterController::validate_command()
{
    AttackButton = MoveConditionEnum::None;
    Command = MoveCommandEnum::none;
    attackButtonBufferTimer = commandBufferTimer = jumpBufferTimer = dashBuffer = recoverBufferTimer = -1;
    HasReleasedUpSinceLastValidateCommand = false;
    easyDashBuffer = 0;
    Dash = FixVec2();
    EasyDash = Fix();
    timeTillTapStick = 9999;
    publicTimeTillTapStick = 99999;
    Recover = false;
    timeSinceLastPressedPickup = 999999;
}

// Uses up the jump alone; a buffered attack or recover stays. The next countdown takes the timer
// from 0 to -1, which keeps Jump false.
void PlayerCharacterController::ValidateJump()
{
    jumpBufferTimer = 0;
    Jump = false;
}

// Fixes the stick command at the moment of the press. Depth is tested before the side, so a
// diagonal of (0.7, 0.7) gives Up, not HoldForward.
void PlayerCharacterController::setCommand(const Inputs& inputs, FixVec2 stick)
{
    timeTillTapStickBackWhenLastPressedAttackButton = timeTillTapStickBack;
    if (!inputs.StickButt()) Command = MoveCommandEnum::none;
    else if (pushed(stick.y)) Command = MoveCommandEnum::Up;
    else if (pulled(stick.y)) Command = MoveCommandEnum::HoldDown;
    else Command = MoveCommandEnum::HoldForward;
}

// Keeps the press alive for later frames. With a duration of 10 the button survives the next ten
// updates and is cleared by the eleventh, unless validate_command() uses it up sooner.
void PlayerCharacterController::buffer_attack(const Inputs& inputs, FixVec2 stick)
{
    attackButtonBufferTimer = game::Config().inputBufferingDuration;
    setCommand(inputs, stick);
}

void PlayerCharacterController::clear_intents_outside_gameplay()
{
    direction = WalkFactor = Fix();
    JumpDirection = 0;
    HoldForward = JustDefend = JumpCancel = Crouch = PrepareDash = Recover = pickup = backAttack = false;
    timeTillTapStick = 100;
    forwardHeldTimer = 0;
    AttackButton = MoveConditionEnum::None;
    Command = MoveCommandEnum::none;
    recoverBufferTimer = -1;
    timePushedInDir = IntVec2{};
}

// Scripted walk, goto and non-gameplay frames each take over and return early. Otherwise old
// timers run down first, then the stick is decoded, then dashes, then buttons, so that a fresh
// press overwrites what has just expired.
void PlayerCharacterController::update()
{
    const std::shared_ptr<Character>& character = game::character;
    if (update_cinematic_walk()) return;
    if (character->IsAutoGoto()) {
        forwardHeldTimer = 0;
        HoldForward = false;
        update_auto_goto();
        return;
    }
    const GameState& game = *game::state;
    if (game.mode != GameSessionModeEnum::gameplay || game.framesElapsed <= 2) {
        clear_intents_outside_gameplay();
        return;
    }
    const int32_t player = character->playerId;
    // A character without one of the four player slots gets an empty record, which reads as
    // nothing pressed.
    const Inputs inputs = player >= 0 && player < 4 ? game.FrameInputs()[player] : Inputs{};
    // A reference, not a copy: previousInputs may be overwritten only at the very end, or every
    // newly() after that point would compare the record with itself.
    const Inputs& before = previousInputs;
    const GameplayConfigData& config = game::Config();
    const bool legacy = game::get_ctrl_option_legacy(player);

    if (--attackButtonBufferTimer < 0) {
        AttackButton = MoveConditionEnum::None;
        backAttack = false;
    }
    --commandBufferTimer;
    if (--jumpBufferTimer < 0) Jump = false;
    if (--recoverBufferTimer < 0) Recover = false;
    ++timeSinceLastPressedPickup;

    const bool jumpNew = newly(inputs, before, Inputs::jumpBit);
    const bool attackNew = newly(inputs, before, Inputs::attackXBit);
    const bool specialNew = newly(inputs, before, Inputs::attackYBit);
    const bool pickupNew = newly(inputs, before, Inputs::pickupThrowBit);
    const bool backNew = newly(inputs, before, Inputs::backAttackBit);
    if (!legacy) {
        // While one of these buttons is held, pickup keeps its value from the frame before.
        if (!inputs.Jump() && !inputs.AttackX() && !inputs.AttackY() && !inputs.BackAttack()) pickup = pickupNew;
        if (pickup) timeSinceLastPressedPickup = 0;
    } else if (attackNew) {
        timeSinceLastPressedPickup = 0;
    }
    // Must run before the held count is reset below, since it needs the count reached by the frame
    // before the release. A press still in the buffer takes precedence, and no timer is started
    // for the release itself.
    if (!inputs.AttackX() && before.AttackX() && attackButtonBufferTimer < 0 &&
        AttackButtonHeld[0] >= config.chargedAttackDuration)
        AttackButton = MoveConditionEnum::holdAndReleaseX;

    const FixVec2 stick = inputs.StickDirection();
    analogStickDirection = stick;
    digitalStickDirection = FixVec2();
    if (inputs.StickButt()) {
        // The time is signed: positive for up or right, negative for down or left, and back to 0
        // once the component is inside the threshold.
        auto axis = [](Fix component, Fix& digital, int32_t& time) {
            if (pushed(component)) {
                digital = Fix::from_int(1);
                ++time;
            } else if (pulled(component)) {
                digital = Fix::from_int(-1);
                --time;
            } else {
                time = 0;
            }
        };
        axis(stick.y, digitalStickDirection.y, timePushedInDir.y);
        axis(stick.x, digitalStickDirection.x, timePushedInDir.x);
    } else {
        timePushedInDir = IntVec2{};
    }

    const std::shared_ptr<CharacterData::Move>& move = character->CurrentMoveData();
    // A charged attack under way starts counting its button again only once it is over.
    if (!inputs.AttackX() || (move && move->startCondition == MoveConditionEnum::holdAndReleaseX)) {
        AttackButtonHeld[0] = 0;
    } else if (++AttackButtonHeld[0] == config.chargedAttackDuration) {
        // The count equals the duration on just one frame of a hold, so the feedback is added
        // once.
        const std::shared_ptr<CharacterData> definition = character->dataRef.get();
        if (definition && definition->chargedAttackChargedFeedbackActive)
            if (const auto globals = main_::get_Globals())
                character->sprite->add_feedback(globals->chargedAttackChargedFeedback, false);
    }
    AttackButtonHeld[1] = inputs.AttackY() ? AttackButtonHeld[1] + 1 : 0;
    AttackButtonHeld[2] = inputs.PickupThrow() ? AttackButtonHeld[2] + 1 : 0;

    const Fix facing = character->get_Direction();
    // Both values are signs, so a sum of 0 means the stick points away from the facing: facing 1
    // with a stick of -1.
    timeHoldingBack = inputs.StickButt() && digitalStickDirection.x + facing == Fix() ? timeHoldingBack + 1 : 0;
    upHeldTimer = digitalStickDirection.y == Fix::from_int(1) ? upHeldTimer + 1 : 0;
    AutoJumpCancel = upHeldTimer > holdFrames;

    direction = WalkFactor = Fix();
    Crouch = PrepareDash = false;
    // With free depth movement a stick pushed straight up or down walks too, and direction then
    // stays 0 because there is no side to face.
    if ((config.freeZMovement || abs_of(stick.x) > stickThreshold) && inputs.StickPushed()) {
        WalkFactor = Fix::from_int(1);
        if (stick.x != Fix()) direction = sign_of(stick.x);
    }

    if (jumpNew || attackNew || specialNew || pickupNew) {
        if (character->state) character->state->struggle_input();
    }
    // The distance is taken from the last position that counted, not from the last frame, so a
    // slow swing adds up. Going from x 0.5 to -0.5 makes 1.0 and counts as one struggle; 0.5 to 0
    // doesn't.
    if (inputs.StickButt() && abs_of(stickDirectionForStruggle.x - stick.x) + abs_of(stickDirectionForStruggle.y - stick.y) >
                                  struggleThreshold) {
        if (character->state) character->state->struggle_input();
        stickDirectionForStruggle = stick;
    }

    // Has to read direction before update_dashes(), which may replace it with the dash's side.
    // Letting go, turning or leaning into depth restarts the count.
    forwardHeldTimer = direction != sign_of(facing) || abs_of(stick.y) > stickThreshold ? 0 : forwardHeldTimer + 1;
    HoldForward = forwardHeldTimer > holdFrames;
    // Crouching needs a deeper pull than the digital direction: a y of -0.5 is already down for
    // commands but doesn't crouch yet.
    Crouch = config.crouch && stick.y < crouchThreshold;
    // The buffer is only decremented outside hit freeze, so a jump cancel pressed during the
    // freeze is still there when it ends.
    if (character->hitFreezeTimer < Fix::from_int(1) && --jumpCancelBuffer <= 0) JumpCancel = false;

    ++timeSinceLastPressedJump;
    ++timeSinceSecondLastPressedJump;
    if (jumpNew && !inputs.AttackX()) {
        Jump = Recover = true;
        recoverBufferTimer = jumpBufferTimer = holdFrames;
        JumpDirection = pushed(stick.x) ? 1.0f : pulled(stick.x) ? -1.0f : 0.0f;
        // Depth runs against the stick's y: up gives -1.
        JumpDirectionZ = pushed(stick.y) ? Fix::from_int(-1) : pulled(stick.y) ? Fix::from_int(1) : Fix();
        // The time was already raised above, so two jump presses up to 14 frames apart count.
        // Without hit freeze the flag lasts for this update and the next.
        if (timeSinceLastPressedJump < 15) {
            JumpCancel = true;
            jumpCancelBuffer = 2;
        }
        timeSinceSecondLastPressedJump = timeSinceLastPressedJump;
        timeSinceLastPressedJump = 0;
    }

    // Before the buttons, because a depth double tap writes AttackButton and an attack pressed on
    // the same frame should replace it.
    update_dashes(inputs, stick);

    Guard = false;
    if (timeSinceLastPressedGuard > holdFrames) JustDefend = false;
    if (!inputs.StickButt() || stick.y <= stickThreshold) HasReleasedUpSinceLastValidateCommand = true;
    rawButton = RawButtonEnum::none;

    // Either button may come first: the one already held and the new one make the pair.
    const bool backWithJump = game::get_ctrl_back_attack_with_jump_x(player) &&
                              ((attackNew && inputs.Jump()) || (jumpNew && inputs.AttackX()));
    if ((!legacy && backNew) || backWithJump) {
        if (backWithJump) rawButton = RawButtonEnum::backAttackAX;
        backAttack = true;
        AttackButton = MoveConditionEnum::pressX;
        attackButtonBufferTimer = config.inputBufferingDuration;
    }
    // Each later block overwrites AttackButton, so the last match wins. Outside legacy controls,
    // attack and special pressed together without PrepareFury give pressY, and a star move
    // replaces either.
    if (attackNew) {
        AttackButton = PrepareFury ? MoveConditionEnum::furyX : MoveConditionEnum::pressX;
        buffer_attack(inputs, stick);
    }
    if (specialNew) {
        AttackButton = PrepareFury ? MoveConditionEnum::furyY : MoveConditionEnum::pressY;
        buffer_attack(inputs, stick);
    }
    if (pickupNew && !legacy) {
        AttackButton = PrepareFury ? MoveConditionEnum::furyB : MoveConditionEnum::pressB;
        buffer_attack(inputs, stick);
    }
    // Legacy controls ignore the pickup button, so attack and jump together stand in for it while
    // a pickup is held.
    if (legacy && character->heldPickup && ((attackNew && inputs.Jump()) || (jumpNew && inputs.AttackX()))) {
        AttackButton = MoveConditionEnum::pressB;
        buffer_attack(inputs, stick);
    }
    bool starMove = false;
    if (!legacy && game::get_ctrl_star_move_button_active(player) && newly(inputs, before, Inputs::starMoveBit))
        starMove = true;
    if (game::get_ctrl_star_move_with_pickup_special(player) &&
        ((specialNew && inputs.PickupThrow()) || (pickupNew && inputs.AttackY()))) {
        starMove = true;
        rawButton = RawButtonEnum::starMoveYB;
    }
    if (legacy && ((specialNew && inputs.AttackX()) || (attackNew && inputs.AttackY()))) {
        starMove = true;
        rawButton = RawButtonEnum::starMoveXY;
    }
    if (starMove) {
        const std::shared_ptr<CharacterData> definition = character->dataRef.get();
        if (definition && definition->starMoveButtonDoesASpecial) {
            AttackButton = MoveConditionEnum::pressY;
            // Replaces the raw button set by a two-button star move above.
            rawButton = RawButtonEnum::specialRB;
        } else {
            AttackButton = MoveConditionEnum::starMove;
        }
        buffer_attack(inputs, stick);
    }
    previousInputs = inputs;
}

// Turns stick taps into two separate intents: a double tap fills Dash and a short single tap
// sideways fills EasyDash, each lasting 20 frames unless used up. It compares with previousInputs,
// so it must run before that is overwritten.
void PlayerCharacterController::update_dashes(const Inputs& inputs, FixVec2 stick)
{
    const std::shared_ptr<Character>& character = game::character;
    const GameplayConfigData& config = game::Config();
    const Inputs& before = previousInputs;
    Dash = FixVec2();
    --dashBuffer;
    if (--easyDashBuffer <= 0) EasyDash = Fix();
    const FixVec2 d(digitalStickDirection.x, -digitalStickDirection.y);
    // With free depth movement a double tap leaning into depth gives only the depth dash button
    // below, not a Dash.
    const bool freeDepth = !config.freeZMovement || abs_of(stick.y) < stickThreshold;
    const bool buttNew = newly(inputs, before, Inputs::stickButtBit);
    const bool buttReleased = !inputs.StickButt() && before.StickButt();
    // The time is 0 on the first tap and isn't raised on the second. Taps on frames 100 and 108
    // therefore read 7 and count, provided both point the same way.
    const bool secondTap = buttNew && timeTillTapStick >= 1 && timeTillTapStick <= tapWindow && d == bufferedDash;
    if (secondTap) {
        if (d.y == Fix::from_int(-1)) AttackButton = MoveConditionEnum::depthDashUp;
        if (d.y == Fix::from_int(1)) AttackButton = MoveConditionEnum::depthDashDown;
    }
    if (secondTap && freeDepth) {
        dashBuffer = holdFrames;
    } else if (!buttNew) {
        ++timeTillTapStick;
    } else {
        timeTillTapStick = 0;
        // Stored with y reversed, as in d above, so that the second tap can be compared with it.
        bufferedDash = FixVec2(pushed(stick.x) ? Fix::from_int(1) : pulled(stick.x) ? Fix::from_int(-1) : Fix(),
                               pushed(stick.y) ? Fix::from_int(-1) : pulled(stick.y) ? Fix::from_int(1) : Fix());
    }
    publicTimeTillTapStick = buttNew ? 0 : publicTimeTillTapStick + 1;
    auto pushedDirection = [](const Inputs& record) {
        if (!record.StickPushed()) return 0;
        const Fix x = record.StickDirection().x;
        return pushed(x) ? 1 : pulled(x) ? -1 : 0;
    };
    const int32_t push = pushedDirection(inputs);
    const int32_t facing = character->get_Direction() > Fix() ? 1 : -1;
    // Restarts only on the frame the push away from the facing begins; holding it lets the time
    // grow.
    timeTillTapStickBack = push != 0 && push != pushedDirection(before) && push != facing ? 0 : timeTillTapStickBack + 1;
    const bool quickTap = buttReleased && timeTillTapStick >= 1 && timeTillTapStick <= tapWindow;
    // Without free depth movement a single short tap up or down is enough for a depth dash.
    if (!config.freeZMovement && quickTap && abs_of(digitalStickDirection.x) < Fix(0x8000) && bufferedDash.x == Fix())
        dashBuffer = holdFrames;
    if (quickTap && bufferedDash.x != Fix() && bufferedDash.y == Fix()) {
        EasyDash = bufferedDash.x;
        easyDashBuffer = holdFrames;
    }
    if (dashBuffer > 0) {
        Dash = bufferedDash;
        // The stick may already be centred, so the side comes from the tap; a pure depth dash
        // leaves direction as it was.
        if (bufferedDash.x != Fix()) direction = bufferedDash.x;
    }
}
