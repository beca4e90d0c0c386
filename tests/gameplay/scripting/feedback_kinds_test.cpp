// The presentation kinds: feedbacks played where the command says, the
// boss ending's first step, cameras and hazards' animation cycles.

#include "gameplay/camera.h"
#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/objects/hazard_instance.h"
#include "scripted_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using R = FunctionResultEnum;

// What the feedback links were asked to play, in order.
std::vector<std::string>* played = nullptr;

// Checks commands that present things to the player: feedbacks, the boss ending, camera offsets,
// the GO display and decor state. SetUp installs feedback links that write a line of text for a
// call instead of playing anything, and tests compare those lines in order. The links reach the
// current test's record through the file-level pointer, so it must be set while they are
// installed. Other effects are read straight from the game state, the level or its camera.
class FeedbackKinds : public ScriptedLevel {
protected:
    void SetUp() override
    {
        ScriptedLevel::SetUp();
        // The lambdas capture nothing and write through this pointer, so it has to point at this
        // test's own vector before a command plays something.
        played = &calls;
        FeedbackLinks links;
        links.playOnPhysicalObject = [](AssetRef_s<FeedbackData>& f, PhysicalObjectBase* o, float) {
            played->push_back("object " + f.Path().str() + " " + std::to_string(o->uid));
        };
        links.playGlobally = [](AssetRef_s<FeedbackData>& f, float) { played->push_back("global " + f.Path().str()); };
        links.playOnAnimatedSprite = [](AssetRef_s<FeedbackData>& f, AnimatedSprite*, float) {
            played->push_back("sprite " + f.Path().str());
        };
        links.playAtPosition = [](AssetRef_s<FeedbackData>& f, Vec3 p, float direction) {
            // std::to_string prints a floating-point number with six decimals, which is why the
            // expected lines hold texts such as 4.000000.
            played->push_back("at " + f.Path().str() + " " + std::to_string(p.x) + " " + std::to_string(direction));
        };
        feedback_links::install(links);
    }
    void TearDown() override
    {
        // The links outlive the fixture, so empty ones are installed before the pointer is
        // cleared; the other order would leave a moment when a link could write through null.
        feedback_links::install(FeedbackLinks{});
        played = nullptr;
        ScriptedLevel::TearDown();
    }

    std::vector<std::string> calls;
};

TEST_F(FeedbackKinds, PlayFeedbackFollowsTheSubjectOrPlaysWhereItIsTold)
{
    auto character = add_object<Character>(FixVec3(Fix::from_int(5), Fix(), Fix()));
    AnimatedSprite sprite;
    sprite.position = FixVec3(Fix::from_int(5), Fix(), Fix());
    sprite.flipX = true;
    FunctionData::play_feedback feedback;
    feedback.feedbackDataRef.set_Path("Feedbacks/Spark");

    FunctionContext_s onCharacter(character.get(), nullptr, nullptr);
    feedback.execute(onCharacter);
    // This context has neither a body nor a sprite to follow, so the feedback is played globally.
    FunctionContext_s byLevelObject(std::make_shared<LevelObject::Timeline>());
    feedback.execute(byLevelObject);
    feedback.offset = Vec3(1, 0, 0);
    FunctionContext_s onSprite(nullptr, &sprite, nullptr);
    // With the sprite flipped, the offset is mirrored: x = 5 - 1 = 4, and the direction passed on
    // is -1.
    feedback.execute(onSprite);
    // World position takes the offset as the place itself and ignores the sprite: x = 1 and
    // direction 1, despite flipX.
    feedback.playPosition = FunctionData::play_feedback::PlayPositionEnum::world;
    feedback.execute(onSprite);
    // A path of blanks names no feedback, so this fifth run adds no line and four are expected.
    feedback.feedbackDataRef.set_Path("  ");
    feedback.execute(onSprite);

    const std::vector<std::string> expected{"object Feedbacks/Spark " + std::to_string(character->uid), "global Feedbacks/Spark",
                                            "at Feedbacks/Spark 4.000000 -1.000000", "at Feedbacks/Spark 1.000000 1.000000"};
    EXPECT_EQ(calls, expected);
}

TEST_F(FeedbackKinds, TheFirstBossEndingStepWaitsForTheBossThenDoesEverythingInOneFrame)
{
    auto bossData = std::make_shared<CharacterData>();
    bossData->isBoss = true;
    put("Characters/boss", bossData);
    use_level({group("A", {})});
    // The ending step gives its target to a camera, so the level needs one in its list.
    level->cameraList.Add(std::make_shared<Camera>());
    auto boss = add_object<Character>();
    boss->dataRef.set_Path("Characters/boss");
    boss->teamId = 1;
    boss->life = Fix::from_int(3);
    auto thug = add_object<Character>();
    thug->teamId = 1;
    thug->life = Fix::from_int(3);

    FunctionData::set_boss_end_1 end;
    FunctionContext_s context(std::make_shared<LevelObject::Timeline>());
    end.execute(context);
    EXPECT_EQ(context.result, R::negative) << "not in boss mode";
    state->bossMode = true;
    // The context is reused, so its answer is reset before a run; otherwise the negative of the
    // previous run could pass for a new one.
    context.result = R::none;
    end.execute(context);
    EXPECT_EQ(context.result, R::negative) << "the boss lives";
    EXPECT_FALSE(state->bossHasBeenKilled);
    EXPECT_TRUE(calls.empty());

    boss->life = Fix();
    context.result = R::none;
    end.execute(context);
    // Success writes no positive answer: the result stays at the none set just before.
    EXPECT_EQ(context.result, R::none) << "the answer stays as it was";
    EXPECT_TRUE(state->bossHasBeenKilled);
    EXPECT_EQ(calls, std::vector<std::string>{"global Feedbacks/FxFinalHitSound"});
    // Fix holds 16 fractional bits, so 0x4000 is 16384 / 65536 = 0.25: the game runs at quarter
    // speed.
    EXPECT_EQ(state->speedFactor, Fix(0x4000));
    EXPECT_LE(thug->life, Fix()) << "the other enemies are killed";
    // This is a reference to the camera's own pointer, not a copy, so it turns null once the last
    // step drops the target and must not be read after that.
    const std::shared_ptr<Camera::Target>& target = level->cameraList[0]->gotoTarget;
    ASSERT_TRUE(target);
    EXPECT_EQ(target->character.Path().str(), "Characters/boss");
    EXPECT_EQ(target->sizeY, Fix::from_int(8));
    // 0x3333 is 13107 / 65536, just under 0.2.
    EXPECT_EQ(target->dampingFactor, Fix(0x3333));
    EXPECT_EQ(target->maxSpeed, Fix::One);
    EXPECT_EQ(target->characterTrackingOffset, FixVec2(Fix(), Fix::One));

    FunctionData::set_boss_end_3 last;
    // The last step undoes the slow motion and releases the camera, and it leaves the session in
    // cinematic mode.
    last.execute(context);
    EXPECT_EQ(state->speedFactor, Fix::One);
    EXPECT_EQ(state->mode, GameSessionModeEnum::cinematic);
    EXPECT_FALSE(level->cameraList[0]->gotoTarget);
}

TEST_F(FeedbackKinds, CameraOffsetWithoutOverRestoresTheDefaults)
{
    use_level({group("A", {})});
    state->reset_camera_offsets_to_default();
    // The defaults are read from the state rather than written out here, so the test still holds
    // if their values change.
    const Fix y = state->cameraOffsetY, minX = state->cameraOffsetMinX, maxX = state->cameraOffsetMaxX;
    FunctionData::set_camera_offset offset;
    offset.offsetY = Fix::from_int(7);
    offset.offsetMinX = Fix::from_int(8);
    FunctionContext_s context;
    offset.execute(context);
    EXPECT_EQ(state->cameraOffsetMinX, Fix::from_int(8));
    // The command still carries 7 and 8, yet with over off these are ignored and the defaults come
    // back.
    offset.over = false;
    offset.execute(context);
    EXPECT_EQ(state->cameraOffsetY, y);
    EXPECT_EQ(state->cameraOffsetMinX, minX);
    EXPECT_EQ(state->cameraOffsetMaxX, maxX);
}

TEST_F(FeedbackKinds, DisplayGoAndDecorState)
{
    use_level({group("A", {})});
    FunctionContext_s context;
    FunctionData::display_go go;
    go.blinkForever = true;
    go.execute(context);
    // Blinking forever is stored as the largest timer value, not as a separate flag.
    EXPECT_EQ(state->displayGoTimer, INT32_MAX);
    FunctionData::set_decor_state_step step;
    step.value = 3;
    step.execute(context);
    step.add = true;
    // The first run sets the step to 3 and this one adds 3 more, giving 6.
    step.execute(context);
    EXPECT_EQ(state->decorStateStep, 6);
    FunctionData::set_decor_tag tag;
    tag.name = String("door");
    tag.value = String("open");
    tag.execute(context);
    EXPECT_EQ(level->decorTagValueByName[String("door")].str(), "open");
}

}  // namespace
