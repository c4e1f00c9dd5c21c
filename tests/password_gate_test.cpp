/*
 * Feeds scripted keys to the password gate and reads the outcome back from the screen. Most cases
 * call AskEntryPassword through AskWith, which reduces a run to a GateEnd; the last two tests run
 * a whole session from a written configuration instead. ReadField recovers the text and colour of
 * the input field from its pixels, so the tests compare what a user would see. A script that runs
 * out of keys is an expected end, meaning that the gate was still waiting.
 */
#include "access/password_gate.h"

#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "gfx/font.h"
#include "gfx/palette.h"
#include "program/globals.h"
#include "program/layout.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "runtime/program_exit.h"
#include "screen/workspace.h"
#include "support/golden.h"
#include "support/run_until_exit.h"
#include "support/screen_reading.h"
#include "support/session.h"

namespace velmora {
namespace {

// What the input field shows: its text, centred on kGateFieldText, and the
// colour it is drawn in (-1 when the field is empty).
struct Field {
  std::string text;
  int color = -1;
  friend bool operator==(const Field&, const Field&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Field& field) {
    return out << "\"" << field.text << "\" in " << field.color;
  }
};

// Counts the lit pixels of a text from the font's row bytes, one bit a pixel. ReadField compares
// the sum with the pixels it found in the field.
int GlyphPixels(std::string_view text) {
  int pixels = 0;
  for (const char c : text) {
    for (const std::uint8_t row : kFont8x8[static_cast<std::uint8_t>(c)]) {
      pixels += std::popcount(row);
    }
  }
  return pixels;
}

// Scans the inside of the field, without its border, for one ink colour on black, and then tries
// text lengths until one explains all the ink. Failures come back as a Field with a telling text,
// so a failed comparison prints the reason.
Field ReadField(const Framebuffer& frame) {
  int ink = -1;
  int ink_pixels = 0;
  for (int y = kGateField.y1 + 1; y < kGateField.y2; ++y) {
    for (int x = kGateField.x1 + 1; x < kGateField.x2; ++x) {
      const int color = frame.At(x, y);
      if (color == kBlack) continue;
      if (ink == -1) ink = color;
      // No palette colour is -2, so this result cannot equal an expected field.
      if (color != ink) return {"several colours", -2};
      ++ink_pixels;
    }
  }
  if (ink == -1) return {};
  // Centred text of n characters starts 4n - 1 left of the centre: find the
  // n whose cells hold glyphs that account for every lit pixel.
  for (int length = 1; length <= 23; ++length) {
    // Six characters are 48 pixels wide and start 23 left of the centre. The glyphs are 8 pixels
    // high, hence the 4 above it.
    const std::string text = ReadText(frame, kGateFieldText.x + 1 - 4 * length,
                                      kGateFieldText.y - 4, length, static_cast<std::uint8_t>(ink));
    // The pixel count rules out a part of a longer text. In a field of six asterisks, length 4
    // falls on whole cells and reads as four asterisks, but leaves the ink of two unexplained.
    if (!text.empty() && text.find('\0') == std::string::npos && GlyphPixels(text) == ink_pixels) {
      return {text, ink};
    }
  }
  return {"unreadable", ink};
}

// The echo of a typed text: white asterisks, an empty field for none.
Field Stars(int count) {
  if (count == 0) return {};
  return {std::string(count, '*'), kWhite};
}

// A key byte that no key name gives: a letter with diacritics, say.
struct Code {
  std::uint8_t value;
};

// Joins the parts in the order given: a string is parsed as a script and may add several steps, a
// Code adds one key step with its raw value. This lets a case put a byte such as 130 between named
// keys.
std::vector<ScriptStep> Keys(std::initializer_list<std::variant<std::string_view, Code>> parts) {
  std::vector<ScriptStep> steps;
  for (const auto& part : parts) {
    if (const auto* script = std::get_if<std::string_view>(&part)) {
      const std::vector<ScriptStep> parsed = ParseScript(*script);
      steps.insert(steps.end(), parsed.begin(), parsed.end());
    } else {
      steps.push_back({ScriptStep::Kind::kKey, {std::get<Code>(part).value, 0}, 0, {}});
    }
  }
  return steps;
}

// Accepted means that the gate returned, ended that it left through the program's exit, and still
// asking that it wanted a key when the script had none left.
enum class GateEnd { kAccepted, kProgramEnded, kStillAsking };

std::ostream& operator<<(std::ostream& out, GateEnd end) {
  switch (end) {
    case GateEnd::kAccepted:
      return out << "accepted";
    case GateEnd::kProgramEnded:
      return out << "program ended";
    case GateEnd::kStillAsking:
      return out << "still asking";
  }
  return out;
}

// The gate over the listing layout with `password` configured, fed `keys`.
GateEnd AskWith(Session& session, std::string_view password, const std::vector<ScriptStep>& keys,
                int* exit_code = nullptr) {
  session.OpenGraphics(false);
  session.Host().Add(keys);
  DrawWorkspace();
  // The password must be set before the gate runs, since AskEntryPassword takes no argument.
  EntryPassword = Text(password);
  try {
    // An empty result means that the function returned normally; a value is the exit code of a
    // program that ended. The caller's exit_code is written only in the second case.
    const std::optional<int> code = RunUntilExit([] { AskEntryPassword(); });
    if (!code) return GateEnd::kAccepted;
    if (exit_code != nullptr) *exit_code = *code;
    return GateEnd::kProgramEnded;
  } catch (const ScriptExhausted&) {
    return GateEnd::kStillAsking;
  }
}

TEST(PasswordGateTest, FieldEchoesOneAsteriskPerAcceptedCharacter) {
  struct Case {
    const char* label;
    std::vector<ScriptStep> keys;
    int stars;
  };
  // The field holds 22 characters. A 23rd is dropped rather than stored out of sight, so Backspace
  // after 23 typed letters leaves 21 asterisks. Extended keys count by their scan codes: F7 is 65,
  // the letter A, while F1 to F6 are 59 to 64, which are neither letters nor digits.
  const std::vector<Case> cases = {
      {"nothing typed", Keys({""}), 0},
      {"letters and digits", Keys({"type:aZ09"}), 4},
      {"Backspace removes the last", Keys({"type:abc Backspace"}), 2},
      {"Backspace on an empty field", Keys({"Backspace Backspace type:a"}), 1},
      {"22 characters", Keys({"type:abcdefghijklmnopqrstuv"}), 22},
      {"the 23rd is ignored", Keys({"type:abcdefghijklmnopqrstuvw"}), 22},
      {"Backspace on a full field", Keys({"type:abcdefghijklmnopqrstuvw Backspace"}), 21},
      {"blank, punctuation, Esc, Tab ignored", Keys({"Space type:,.-!*? Esc Tab type:a"}), 1},
      {"codes above 127 ignored", Keys({Code{130}, Code{160}, Code{200}, Code{255}, "type:a"}), 1},
      {"F1 to F6 ignored", Keys({"F1 F2 F3 F4 F5 F6"}), 0},
      {"scan codes of F7 Up Home Ins are letters", Keys({"F7 Up Home Ins"}), 4},
  };
  for (const Case& typing : cases) {
    SCOPED_TRACE(typing.label);
    Session session;
    std::vector<ScriptStep> keys = typing.keys;
    // The shot comes after the typed keys, so it shows the field once all of them are handled. The
    // script ends there without Enter, hence the expected kStillAsking.
    keys.push_back({ScriptStep::Kind::kShot, {}, 0, "field"});
    EXPECT_EQ(AskWith(session, "Heslo7", keys), GateEnd::kStillAsking);
    ASSERT_EQ(session.Host().Shots().size(), 1u);
    EXPECT_EQ(ReadField(session.Host().Shots()[0].frame), Stars(typing.stars));
  }
}

TEST(PasswordGateTest, OnlyTheExactPasswordOpensAndTheThirdWrongOneEnds) {
  const std::string_view k22 = "abcdefghijklmnopqrstuv";
  struct Case {
    const char* label;
    std::string_view password;
    std::vector<ScriptStep> keys;
    GateEnd end;
  };
  // A wrong attempt shows a message that takes one key to dismiss, and the typed text stays:
  // "Heslo", Enter, Space, "7", Enter opens the gate. The third wrong attempt ends the program
  // only after its message is dismissed too. Right gives two codes: the first dismisses the
  // message, and the second, scan code 77, is typed as M.
  const std::vector<Case> cases = {
      {"right at once", "Heslo7", Keys({"type:Heslo7 Enter"}), GateEnd::kAccepted},
      {"wrong case, three times", "Heslo7",
       Keys({"type:HESLO7 Enter Space Enter Space Enter Space"}), GateEnd::kProgramEnded},
      {"two wrong attempts leave a third", "Heslo7", Keys({"type:heslo7 Enter Space Enter Space"}),
       GateEnd::kStillAsking},
      {"Enter on an empty field is an attempt", "Heslo7",
       Keys({"Enter Space Enter Space Enter Space"}), GateEnd::kProgramEnded},
      {"wrong text completed after the message", "Heslo7",
       Keys({"type:Heslo Enter Space type:7 Enter"}), GateEnd::kAccepted},
      {"wrong text corrected with Backspace", "Heslo7",
       Keys({"type:Hesla Enter Space Backspace type:o7 Enter"}), GateEnd::kAccepted},
      {"the key acknowledging the message is not typed", "Heslo7",
       Keys({"type:Heslo Enter type:x7 Enter"}), GateEnd::kAccepted},
      {"Right acknowledging the message adds M", "HesloM", Keys({"type:Heslo Enter Right Enter"}),
       GateEnd::kAccepted},
      {"extended keys type their scan codes", "AHKMPGORS",
       Keys({"F7 Up Left Right Down Home End Ins Del Enter"}), GateEnd::kAccepted},
      {"ignored keys between the letters", "Heslo7",
       Keys({"type:Hes Space Esc F1 type:, ", Code{130}, "type:lo7 Enter"}), GateEnd::kAccepted},
      {"23rd character dropped from a 22-character password", k22,
       Keys({"type:abcdefghijklmnopqrstuvw Enter"}), GateEnd::kAccepted},
      {"a 23-character password cannot be typed", "abcdefghijklmnopqrstuvw",
       Keys({"type:abcdefghijklmnopqrstuvw Enter Space Enter Space Enter Space"}),
       GateEnd::kProgramEnded},
      {"a password with a blank cannot be typed", "ab c",
       Keys({"type:ab Space type:c Enter Space Enter Space Enter Space"}), GateEnd::kProgramEnded},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.label);
    Session session;
    // No case expects -1, so the 0 checked below must have come from the program's end.
    int exit_code = -1;
    EXPECT_EQ(AskWith(session, entry.password, entry.keys, &exit_code), entry.end);
    if (entry.end == GateEnd::kProgramEnded) {
      EXPECT_EQ(exit_code, 0);
      EXPECT_FALSE(GraphicsOpen());
    }
  }
}

TEST(PasswordGateTest, RightPasswordLeavesTheGateOnScreen) {
  Session session;
  EXPECT_EQ(AskWith(session, "Heslo7", Keys({"type:Heslo7 Enter"})), GateEnd::kAccepted);
  // The verdict is drawn in the input field itself, in place of the asterisks.
  EXPECT_EQ(ReadField(Screen()), (Field{"Spravne heslo!", kGreen}));
  // The prompt has 21 characters and is centred like the field's text, so it starts 83 pixels left
  // of its centre.
  EXPECT_EQ(ReadText(Screen(), kGatePrompt.x + 1 - 4 * 21, kGatePrompt.y - 4, 21, kLightRed),
            "Zadejte vstupni heslo");
  // Legend set 1: the letter and digit groups and Enter with its name.
  EXPECT_EQ(ShadowColorsAt(Screen(), 260, 375, "A-Z,a-z"), (ShadowColors{kLightBlue, kBlue}));
  EXPECT_EQ(ShadowColorsAt(Screen(), 340, 375, "0-9"), (ShadowColors{kLightBlue, kBlue}));
  EXPECT_EQ(ShadowColorsAt(Screen(), 130, 375, "Enter"), (ShadowColors{kLightBlue, kBlue}));
  EXPECT_EQ(ShadowColorsAt(Screen(), 180, 375, "Potvrdit"), (ShadowColors{kWhite, kLightGray}));
  // Esc, which the gate ignores, has darker colours in the legend than the keys that work.
  EXPECT_EQ(ShadowColorsAt(Screen(), 30, 375, "Esc"), (ShadowColors{kDarkGray, kBlack}));
}

TEST(PasswordGateTest, WrongPasswordSessionMatchesGoldens) {
  Session session;
  session.WriteConfig("Heslo7", true);
  const int code = session.Run(
      "type:abc shot:gate_waiting Enter shot:gate_wrong_password Space shot:after_message");
  // The script stops while the gate is waiting again, so the session reports the script's end and
  // not an exit code of the program.
  EXPECT_EQ(code, Session::kScriptEnded);
  const std::vector<CapturedFrame>& shots = session.Host().Shots();
  ASSERT_EQ(shots.size(), 3u);

  const Framebuffer& waiting = shots[0].frame;
  EXPECT_EQ(ReadField(waiting), Stars(3));
  const std::vector<std::string> log = LogRows(waiting);
  // The log fills from the bottom: two lines take the last two of its rows, and the row above is
  // still empty.
  EXPECT_EQ(log[6], "");
  EXPECT_EQ(log[7], "1: Zobrazovani prikazu aktivni");
  EXPECT_EQ(log[8], "2: Heslo aktivni");
  EXPECT_TRUE(MatchesGolden("gate_waiting", waiting));

  EXPECT_EQ(ReadField(shots[1].frame), (Field{"Chybne heslo!", kRed}));
  EXPECT_TRUE(MatchesGolden("gate_wrong_password", shots[1].frame));

  // Dismissing the message brings back the three asterisks, because the typed text is kept.
  EXPECT_EQ(ReadField(shots[2].frame), Stars(3));
}

TEST(PasswordGateTest, ThirdWrongPasswordEndsTheProgramQuietly) {
  Session session;
  session.WriteConfig("Heslo7", true);
  // The x stays in the field, so each further Enter tries the same wrong password again.
  EXPECT_EQ(session.Run("type:x Enter Space Enter Space Enter Space"), 0);
  EXPECT_TRUE(session.Host().Transcript().ends_with("\u25A0 Cteni nastaveni CFG ... ON\n"));
  EXPECT_FALSE(session.Host().DisplayOpen());
  // The display is closed by now, so the test reads the last frame the host kept.
  const Framebuffer& last = session.Host().LastFrame();
  EXPECT_EQ(ReadField(last), (Field{"Konec programu ...", kLightRed}));
  // The password line is still the lowest row, so the failed attempts have logged nothing below
  // it.
  EXPECT_EQ(LogRows(last)[8], "2: Heslo aktivni");
}

}  // namespace
}  // namespace velmora
