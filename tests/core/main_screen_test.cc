/*
 * Checks what the main screen paints: the status line with its indicators, the menu bar, date and
 * memory panel, and how windows and the panel share the screen; the alert tone is tested here as
 * well. The tests call the painting functions directly instead of running the main loop. They set
 * the probes' facts or the options in a session first, then read text, colours and tones back from
 * its screen and host. Where a window waits for a key, that key has to be queued before the window
 * is shown.
 */
#include "core/main_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/alert_beep.h"
#include "config/config_status.h"
#include "config/settings.h"
#include "config/value_prompt.h"
#include "core/core_session.h"
#include "core/help_screens.h"
#include "core/menu_handlers.h"
#include "core/syntax_screen.h"

namespace lk::core {
namespace {

using platform::MakeAttributeByte;

// A window that would leave a strip of the memory panel's frame beside its
// own (the help windows, the syntax and status screens, all wider than the
// panel reaches, and the list boxes, whose frame crosses its left edge) takes
// the panel away while it shows; the about window, clear of it, leaves it. The
// next repaint brings it back.
TEST(MemoryPanelTest, AWindowThatWouldLeaveAStripOfThePanelTakesItAway) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table may capture nothing; each gets its
    // program from the session built in the loop.
    void (*show)(Program&);
    bool panel_stays;
  };
  const Case cases[] = {
      {"menu help", ShowMenuHelp, false},
      {"hot keys help", ShowHotKeysHelp, false},
      {"syntax screen", ShowSyntaxScreen, false},
      {"status screen", [](Program& p) { ConfigStatusThenPause(p, 0); }, false},
      {"tone list", [](Program& p) { config::SettingToggle(p, config::kToneToggle); }, false},
      {"minutes list", [](Program& p) { config::ValuePrompt(p, "", config::kSaverMinutesPrompt); },
       false},
      {"about window", ShowAboutScreen, true},
  };
  // The built text library replaces the session's own file before the first repaint, so that the
  // windows open with their real texts.
  std::ifstream in(LK_BINARY_DIR "/Lantkit.dat", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string library{std::istreambuf_iterator<char>(in), {}};
  const std::string frame_column = "\xBF\xB3\xB3\xD9";  // the panel's ┐ │ │ ┘
  for (const Case& c : cases) {
    testing::CoreSession s({.sound_on = false, .memory_display = true});
    s.c.Write("LK/Lantkit.dat", library);
    // Puts the real status screen in place of the session's action, since a window must really
    // open for the check to mean something.
    s.p.actions.show_config_status = config::ShowConfigStatus;
    Redraw(s.p);
    std::string beside;  // column 79 of the panel's rows while the window shows
    s.machine.SetTickHandler([&] {
      // Window 0 means that none is open. Skipping those ticks keeps the last sample taken with
      // the window up, even after it has closed.
      if (platform::CurrentWindow(s.toolkit) == 0) return;
      beside.clear();
      for (int row = 20; row <= 23; ++row) beside += s.screen().Text(row, 79, 1);
    });
    // Queued ahead because the call below returns only once the window has been closed.
    s.host.KeyAt(0.5, "\x1b");
    c.show(s.p);
    // The handler writes to a local of this round through a reference, so it is removed before the
    // repaint and before that local goes away.
    s.machine.SetTickHandler(nullptr);
    // Four rows are sampled, so a panel taken away leaves four blanks and one that stays leaves
    // its right edge from corner to corner.
    EXPECT_EQ(beside, c.panel_stays ? frame_column : "    ") << c.what;
    Redraw(s.p);
    std::string after;
    for (int row = 20; row <= 23; ++row) after += s.screen().Text(row, 79, 1);
    EXPECT_EQ(after, frame_column) << c.what;
  }
}

TEST(StatusLineTest, KeyHelpInItsColours) {
  testing::CoreSession s;
  // Keeps the SHARE indicator out of the left end of the line.
  s.probes.facts.share_loaded = false;
  PaintStatusLine(s.p);
  platform::Screen& sc = s.screen();
  EXPECT_EQ(sc.Text(25, 10, 9), "[F1] Help");
  EXPECT_EQ(sc.Text(25, 30, 17), "[F2] HotKeys Help");
  EXPECT_EQ(sc.Text(25, 60, 10), "[ESC] Exit");
  EXPECT_EQ(sc.AttrAt(25, 1), MakeAttributeByte(platform::kWhite, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(25, 10), MakeAttributeByte(platform::kWhite, platform::kBlue));
  // Only the key names are light red; the brackets stay white like the rest. For "[ESC]" from
  // column 60 this makes 63, the C, the last red cell and 64 white again.
  EXPECT_EQ(sc.AttrAt(25, 11), MakeAttributeByte(platform::kLightRed, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(25, 12), MakeAttributeByte(platform::kLightRed, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(25, 13), MakeAttributeByte(platform::kWhite, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(25, 31), MakeAttributeByte(platform::kLightRed, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(25, 63), MakeAttributeByte(platform::kLightRed, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(25, 64), MakeAttributeByte(platform::kWhite, platform::kBlue));
  EXPECT_EQ(sc.AttrAt(25, 80), MakeAttributeByte(platform::kWhite, platform::kBlue));
  EXPECT_EQ(sc.CursorRow(), 25);  // nothing scrolled
}

struct IndicatorCase {
  const char* name;
  platform::MachineFacts facts;
  std::string left;   // columns 1..8
  std::string right;  // columns 71..80
};

// Builds the facts of one imagined machine. What is not given stays absent, and the default of DOS
// 5 is a version under which SHARE is shown.
platform::MachineFacts Facts(bool share, bool netware, int dos_major = 5,
                             std::optional<std::uint16_t> four_dos = {},
                             std::optional<std::uint16_t> desqview = {}) {
  platform::MachineFacts f;
  f.share_loaded = share;
  if (netware) f.netware_station = 1;
  f.dos_major = static_cast<std::uint8_t>(dos_major);
  f.four_dos_version = four_dos;
  f.desqview_version = desqview;
  return f;
}

TEST(StatusLineTest, IndicatorsShowWhatTheProbesFindAtEveryRepaint) {
  // The indicators have fixed places. "DS" is at columns 2 and 3 and "NV" at 6 and 7; on the right
  // "4D" starts at 72, "OS/2" at 76 and "DV" at 78, which is why the last two overlap. The DOS
  // major version decides about OS/2: 20 shows it and 10 does not.
  const std::vector<IndicatorCase> cases = {
      {"nothing", Facts(false, false), "        ", "          "},
      {"SHARE", Facts(true, false), " DS     ", "          "},
      {"NetWare", Facts(false, true), "     NV ", "          "},
      {"both", Facts(true, true), " DS  NV ", "          "},
      {"SHARE under DOS 3.3 is not seen", Facts(true, false, 3), "        ", "          "},
      {"4DOS", Facts(true, false, 5, 0x0004), " DS     ", " 4D       "},
      {"OS/2 2.x", Facts(true, false, 20), " DS     ", "     OS/2 "},
      {"OS/2 1.x is not shown", Facts(true, false, 10), " DS     ", "          "},
      {"DesqView 2.00", Facts(true, false, 5, {}, 0x0002), " DS     ", "       DV "},
      // "OS/2" is painted after "DV" and covers it.
      {"DesqView in OS/2", Facts(true, false, 20, {}, 0x0002), " DS     ", "     OS/2 "},
      {"all", Facts(true, true, 20, 0x0004, 0x0200), " DS  NV ", " 4D  OS/2 "},
  };
  // One session serves all the cases, so each repaint must also clear what the one before left:
  // after "both", the DOS 3.3 case has to come out blank.
  testing::CoreSession s;
  for (const IndicatorCase& c : cases) {
    s.probes.facts = c.facts;
    PaintStatusLine(s.p);
    EXPECT_EQ(s.screen().Text(25, 1, 8), c.left) << c.name;
    EXPECT_EQ(s.screen().Text(25, 71, 10), c.right) << c.name;
    if (c.left[1] == 'D') {
      EXPECT_EQ(s.screen().AttrAt(25, 2), MakeAttributeByte(platform::kYellow, platform::kBlue));
    }
  }
}

TEST(AlertBeepTest, ToneRules) {
  struct Case {
    bool sound_on;
    int tone;
    int hertz;  // 0: silence
  };
  // Tones from 7000 up are silent, and 6999 is the last one played. Zero and negative values fall
  // back to 1000 hertz. With the sound off nothing is heard, whatever the tone.
  const std::vector<Case> cases = {{true, 440, 440}, {true, 6999, 6999}, {true, 7000, 0},
                                   {true, 9000, 0},  {true, 0, 1000},    {true, -5, 1000},
                                   {false, 440, 0},  {false, 0, 0}};
  for (const Case& c : cases) {
    testing::CoreSession s;
    s.p.SoundOn = c.sound_on;
    s.p.Options.SoundTone = static_cast<std::int16_t>(c.tone);
    AlertBeep(s.p);
    if (c.hertz == 0) {
      EXPECT_TRUE(s.host.tones().empty()) << c.tone;
    } else {
      ASSERT_EQ(s.host.tones().size(), 1u) << c.tone;
      EXPECT_EQ(s.host.tones()[0].hertz, c.hertz);
      // The tone lasts half a clock tick.
      EXPECT_NEAR(s.host.tones()[0].seconds, 0.5 / platform::kTicksPerSecond, 1e-9);
    }
    // Expected in the silent cases too, so the location is set whether or not a tone sounds.
    EXPECT_EQ(s.p.errors.ErrorLocation, 5);
  }
}

TEST(RedrawTest, MenuBarDateBannerAndMemoryPanel) {
  testing::CoreSession s({.memory_display = true});
  // The panel shows kilobytes, so 600 * 1024 bytes must read as 600K.
  s.probes.facts.conventional_free_bytes = 600 * 1024;
  platform::InitMenus(s.toolkit);
  Redraw(s.p);
  platform::Screen& sc = s.screen();
  EXPECT_NE(sc.RowText(1).find("Applications"), std::string::npos);
  EXPECT_NE(sc.RowText(1).find("Utilities"), std::string::npos);
  EXPECT_NE(sc.RowText(1).find("Help"), std::string::npos);
  EXPECT_EQ(sc.Text(1, 45, 17), "December 22, 2026");
  EXPECT_EQ(sc.Text(9, 20, 8), "Line 204");
  EXPECT_EQ(sc.Text(20, 50, 8), "Line 199");
  EXPECT_EQ(sc.Text(21, 60, 12), "Line 202NONE");
  EXPECT_EQ(sc.Text(22, 57, 13), "Line 203 600K");
  EXPECT_EQ(sc.AttrAt(22, 57), MakeAttributeByte(platform::kWhite, platform::kRed));
  EXPECT_EQ(sc.Text(25, 10, 9), "[F1] Help");
  // The test never builds the menus itself, so the shortcuts must have been bound by the repaint.
  EXPECT_EQ(s.toolkit.menus.shortcuts.size(), 19u);
  EXPECT_TRUE(s.machine.MouseVisible());
}

}  // namespace
}  // namespace lk::core
