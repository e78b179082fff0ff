/*
 * Pins how a hit point on a ring board becomes a score and what the hit then does to the board.
 * bullet_hit_at measures the point's distance from the centre against the ring radii, giving 11
 * for the innermost ring, one less for each ring outward and 0 beyond the last. The
 * bullet_hit_score message passes a score on to the mission rules and the voice cues; in game mode
 * 0 it also blows the board up, while in mode 1 the board stays. Bare markers test the scoring
 * alone, and make_board adds the faces that rays can meet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/cal_board_score.h"
#include "combat/target_controller.h"
#include "content/board_template.h"
#include "core/array_start_pos.h"
#include "core/game_data.h"
#include "platform/physics/physics.h"
#include "support/test_world.h"

namespace bc {
namespace {

using test::TestWorld;

// Stands in for the mission rules and the voice cues: records what a scored board sends.
class score_receiver : public Behaviour {
    BC_BEHAVIOUR(score_receiver, Behaviour)
public:
    std::vector<int> scores;
    int hit_sounds = 0;
    void add_score(int s) { scores.push_back(s); }
    void play_hit_sound() { ++hit_sounds; }
};
// With both handlers registered, one class can stand in for the rules, which get add_score, and
// for the voice cues, which get play_hit_sound.
BC_MESSAGES(score_receiver, BC_HANDLER(score_receiver, add_score), BC_HANDLER(score_receiver, play_hit_sound))

// A board whose ring markers lie on the +X axis at the given radii, in that order.
Object& make_rings(World& w, const std::vector<float>& radii) {
    w.begin_build();
    Object& root = w.create("rings");
    root.set_tag("shooting_target");
    Object& center = w.create("center", &root);
    auto& rings = root.add<cal_board_score>();
    rings.center_trans = center.ref();
    for (float r : radii) {
        Object& marker = w.create("marker", &root);
        marker.transform().set_local_position(Vec3(r, 0.0f, 0.0f));
        // The list keeps the caller's order, even an unsorted one; the scoring walk depends on it.
        rings.distance_trans.push_back(marker.ref());
    }
    root.add<target_controller>();
    w.end_build();
    return root;
}

// Takes a point in world space, so a moved or turned board needs no conversion by the caller.
int score_at(Object& board, const Vec3& p) { return board.get<target_controller>()->bullet_hit_at(p.x, p.y, p.z); }

struct RingCase {
    Vec3 offset;
    int score;
};

// The distance alone decides, whatever the direction. 0.15 lies between the first two radii and
// gives 10; 0.95 falls in the tenth ring and gives 11 - 9 = 2; 1.05 is past the last radius and
// gives 0.
TEST(Boards, RingScoresInsideOnAndBeyondTheRadii) {
    TestWorld t;
    Object* board = nullptr;
    t.build([&](World& w) { board = &make_rings(w, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}); });

    for (const RingCase& c : {RingCase{{0.0f, 0.05f, 0.0f}, 11}, RingCase{{0.0f, 0.0f, 0.15f}, 10},
                              RingCase{{-0.95f, 0.0f, 0.0f}, 2}, RingCase{{0.0f, 1.05f, 0.0f}, 0},
                              RingCase{{0.0f, 0.0f, 0.0f}, 11}}) {
        EXPECT_EQ(score_at(*board, c.offset), c.score) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
    }
    // A hit exactly on a ring's edge counts for that ring.
    const auto& markers = board->get<cal_board_score>()->distance_trans;
    // Using the markers' own positions makes the two distances equal without rounding, so this
    // tells "within or on" from "strictly within".
    for (std::size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(score_at(*board, markers[i]->transform().position()), 11 - static_cast<int>(i)) << "ring " << i;
    }
}

TEST(Boards, UnorderedMarkersStopTheWalkAtTheFirstRingMissed) {
    TestWorld t;
    Object* board = nullptr;
    // The innermost entry is wider than the one after it, so it can only be reached through it.
    t.build([&](World& w) { board = &make_rings(w, {0.3f, 0.1f, 0.5f}); });

    for (const RingCase& c : {RingCase{{0.05f, 0.0f, 0.0f}, 11}, RingCase{{0.2f, 0.0f, 0.0f}, 9},
                              RingCase{{0.0f, 0.4f, 0.0f}, 9}, RingCase{{0.6f, 0.0f, 0.0f}, 0}}) {
        EXPECT_EQ(score_at(*board, c.offset), c.score) << c.offset.x << "," << c.offset.y;
    }
}

TEST(Boards, BoardOfSizeHasElevenRingsAndKeepsThemWhenMoved) {
    TestWorld t;
    Object* board = nullptr;
    constexpr float size = 2.0f;
    t.build([&](World& w) { board = &make_board(w, size); });

    const auto* rings = board->get<cal_board_score>();
    ASSERT_EQ(rings->distances.size(), 11u);
    // The radii grow in equal steps: with size 2 the first is 2/11, about 0.18, and the eleventh
    // is 2.
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_NEAR(rings->distances[i], size * static_cast<float>(i + 1) / 11.0f, 1e-5f);
    }
    EXPECT_EQ(board->tag(), "shooting_target");
    ASSERT_NE(t.world().find_with_tag("head"), nullptr);
    EXPECT_EQ(t.world().find_with_tag("head")->transform().parent(), board);

    // Moving and turning the board after the build shows that scores follow its current place and
    // not the one it was built at.
    board->transform().set_position(Vec3(5.0f, 1.0f, 30.0f));
    board->transform().set_euler_angles(Vec3(0.0f, 40.0f, 0.0f));
    t.step();
    const Vec3 centre = t.world().find_with_tag("head")->transform().position();
    const Vec3 across = board->transform().right();
    for (int i = 0; i < 11; ++i) {
        // Halfway between two ring edges, so rounding in the rotated position cannot push the hit
        // into a neighbouring ring.
        const float r = size * (static_cast<float>(i) + 0.5f) / 11.0f;
        EXPECT_EQ(score_at(*board, centre + across * r), 11 - i) << "ring " << i;
    }
    EXPECT_EQ(score_at(*board, centre + across * (size * 1.01f)), 0);
    // The world origin is about 30 units from the moved board and must not score as its centre.
    EXPECT_EQ(score_at(*board, Vec3(0.0f)), 0);
}

TEST(Boards, TemplateBoardIsHitByTheRayOnLayerZero) {
    TestWorld t;
    t.build([&](World& w) {
        register_board_template(w);
        w.instantiate("target_board", Vec3(0.0f, 2.0f, 20.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    });
    Object* board = t.world().find_with_tag("shooting_target");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->layer(), 0);

    // The mask lets the ray meet layer 0 alone, so a board on another layer would be missed.
    const auto hit = t.world().system<Physics>().raycast(Vec3(0.3f, 2.0f, 0.0f), math::forward, 100.0f, 1u << 0);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, board);
    EXPECT_EQ(score_at(*board, hit->point), 11 - 3);  // 0.3 from the centre: the fourth ring
}

TEST(Boards, OnlyTheRingFaceIsTheTargetAndTheBackingAroundItIsABlocker) {
    TestWorld t;
    Object* board = nullptr;
    const Vec3 centre(0.0f, 2.0f, 20.0f);
    t.build([&](World& w) {
        board = &make_board(w, 1.0f, centre.y);
        board->transform().set_position(centre);
    });
    struct Case {
        Vec2 offset;  // from the centre, across the face
        const char* met;
        int score;
    };
    // The ring face is a circle of radius 1. (-0.69, 0.69) is about 0.98 from the centre, in the
    // last ring, while (0.75, 0.75) is about 1.06 away and meets the backing in the corner. (1.1,
    // 0) passes beside both.
    for (const Case& c : {Case{{0.3f, 0.0f}, "shooting_target", 8}, Case{{0.0f, -0.95f}, "shooting_target", 1},
                          Case{{-0.69f, 0.69f}, "shooting_target", 1}, Case{{0.75f, 0.75f}, "blocker", 0},
                          Case{{-0.95f, -0.9f}, "blocker", 0}, Case{{1.1f, 0.0f}, "nothing", 0}}) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        // Starts 20 units in front of the face at the same offset, so the forward ray meets it
        // squarely.
        const Vec3 from = centre + Vec3(c.offset, -20.0f);
        const auto hit = t.world().system<Physics>().raycast(from, math::forward, 100.0f);
        ASSERT_EQ(hit ? hit->object->tag() : "nothing", c.met);
        if (hit && hit->object == board) {
            EXPECT_EQ(score_at(*board, hit->point), c.score);
        }
    }
}

// A mission scene in miniature: rules and voice-cue stand-ins, a level record naming the
// explosion, and two boards.
struct ScoredBoardScene {
    TestWorld t;
    score_receiver* rules = nullptr;
    score_receiver* voice = nullptr;
    Object* board = nullptr;

    explicit ScoredBoardScene(int game_mode, const std::string& explosion = "smoke") {
        t.build([&](World& w) {
            game_data::Instance(w).set_gameMode(game_mode);
            // "smoke" is the one explosion registered here; passing another name to the
            // constructor makes the lookup fail.
            w.templates().add("smoke", [](World& ww) -> Object& { return ww.create("smoke"); });
            Object& env = w.create("level");
            env.set_tag("env");
            env.add<array_start_pos>().explosion_smoke_on_target_destroyed = explosion;
            Object& gui = w.create("ingamegui");
            gui.set_tag("ingamegui");
            rules = &gui.add<score_receiver>();
            Object& sound = w.create("voice");
            sound.set_tag("interactive_sound");
            voice = &sound.add<score_receiver>();
            board = &make_board(w, 1.0f);
            board->transform().set_position(Vec3(3.0f, 0.0f, 25.0f));
            // A second board stays at the origin unscored, so the counts show that a hit removes
            // its own board and not its neighbour.
            make_board(w, 1.0f);
        });
    }
    std::size_t boards() { return t.world().find_all_with_tag("shooting_target").size(); }
};

TEST(Boards, MissionBoardScoredOnceIsBlownUpAndGone) {
    ScoredBoardScene s(0);
    ASSERT_EQ(s.boards(), 2u);
    // The reference turns empty once the board is destroyed, whereas s.board would be left
    // dangling.
    const ObjectRef board = s.board->ref();

    EXPECT_TRUE(s.t.world().send_message(*s.board, "bullet_hit_score", 7));
    s.t.step();

    EXPECT_EQ(s.rules->scores, std::vector<int>{7});
    EXPECT_EQ(s.voice->hit_sounds, 1);
    EXPECT_FALSE(board);
    EXPECT_EQ(s.boards(), 1u);
    Object* smoke = s.t.world().find("smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->transform().position(), Vec3(3.0f, 0.0f, 25.0f));
}

// In mode 1 two hits in a row reach the same board, and both are passed on with their sounds.
TEST(Boards, BattleBoardStaysForTheOpponent) {
    ScoredBoardScene s(1);
    s.t.world().send_message(*s.board, "bullet_hit_score", 11);
    s.t.step();
    s.t.world().send_message(*s.board, "bullet_hit_score", 4);
    s.t.step();

    EXPECT_EQ(s.rules->scores, (std::vector<int>{11, 4}));
    EXPECT_EQ(s.voice->hit_sounds, 2);
    EXPECT_EQ(s.boards(), 2u);
    EXPECT_EQ(s.t.world().find("smoke"), nullptr);
}

// A missing effect must not hold up the rest: the score is delivered, the problem is logged and
// the board is removed.
TEST(Boards, UnknownExplosionIsLoggedAndTheBoardStillGoes) {
    ScoredBoardScene s(0, "no_such_effect");
    s.t.world().send_message(*s.board, "bullet_hit_score", 3);
    s.t.step();

    EXPECT_EQ(s.rules->scores, std::vector<int>{3});
    EXPECT_TRUE(s.t.logged("no explosion template named no_such_effect"));
    EXPECT_EQ(s.boards(), 1u);
}

}  // namespace
}  // namespace bc
