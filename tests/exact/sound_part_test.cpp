/*
 * Checks the arithmetic that turns a part given in seconds into frames, the texts for faulty
 * parts, and the number of levels that fit a byte budget. Judging a part and computing its frames
 * are separate calls, so a faulty part still has to give an ordered range. The expected texts are
 * compared whole, including the decimal comma.
 */
#include "exact/sound_part.h"

#include <gtest/gtest.h>

#include "exact/byte_budget.h"
#include "exact/part_texts.h"

using exact::PartFault;
using exact::TSoundPart;

namespace {

TEST(SoundPart, TellsFaultsAndFramesOfParts) {
  struct Row {
    const char* name;
    TSoundPart part;
    PartFault fault;
    std::uint64_t first, end;  // of a 10 s file at 1000 Hz
    // A start and a count, not a start and an end: 2.5 s to 4 s gives {2500, 1500}.
    exact::TFrameRange unclamped;  // of a file of no known length
  };
  // The count of a part without an end. It stays the maximum whatever the start is, so adding the
  // two would wrap.
  constexpr std::uint64_t ToTheEnd = UINT64_MAX;
  // Times round to the nearest frame: 0.0016 s at 1000 Hz is 1.6, so frame 2. A start equal to the
  // sound's length is a fault, but an end equal to the start is merely an empty part. An end
  // before the start is raised to the start, which leaves no frames instead of a negative count.
  const Row rows[] = {
      {"whole sound", {}, PartFault::None, 0, 10000, {0, ToTheEnd}},
      {"start and end", {2.5, 4.0}, PartFault::None, 2500, 4000, {2500, 1500}},
      {"start only", {7, std::nullopt}, PartFault::None, 7000, 10000, {7000, ToTheEnd}},
      {"end past the sound", {9, 30.0}, PartFault::None, 9000, 10000, {9000, 21000}},
      {"rounded to the nearest frame", {0.0004, 0.0016}, PartFault::None, 0, 2, {0, 2}},
      {"empty part", {3, 3.0}, PartFault::None, 3000, 3000, {3000, 0}},
      {"start at the end", {10, std::nullopt}, PartFault::StartPastEnd, 10000, 10000, {10000, ToTheEnd}},
      {"start past the end", {12, 14.0}, PartFault::StartPastEnd, 10000, 10000, {12000, 2000}},
      {"end before the start", {5, 4.0}, PartFault::EndBeforeStart, 5000, 5000, {5000, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(exact::CheckPart(row.part, 10.0), row.fault);
    const exact::TPartFrames range = exact::FramesOf(row.part, 1000, 10000);
    EXPECT_EQ(range.First, row.first);
    EXPECT_EQ(range.End, row.end);
    EXPECT_EQ(exact::FrameRangeOf(row.part, 1000), row.unclamped);
  }
}

TEST(SoundPart, FaultTextsNameTheSoundsLength) {
  EXPECT_EQ(exact::texts::PartFaultText(PartFault::StartPastEnd, 183.5),
            "A kezdet a hang végén vagy utána van (a hang 183,50 s hosszú).");
  // The length is passed here as well, though this text does not show it.
  EXPECT_EQ(exact::texts::PartFaultText(PartFault::EndBeforeStart, 183.5),
            "A rész vége a kezdete előtt van.");
  EXPECT_EQ(exact::texts::PartPastDamageText(4.37),
            "A fájl sérült, belőle csak 4,37 s hang olvasható be; a rész kezdete ezen túl van.");
}

TEST(ByteBudget, ACutSaysTheBudgetItWasCutAt) {
  // At the designed limit the text is the conversion's own warning; a smaller budget is named in
  // the text.
  EXPECT_EQ(exact::texts::BudgetCutWarning(65535), conversion::TruncationWarning);
  EXPECT_EQ(exact::texts::BudgetCutWarning(4000),
            "Figyelem: a digi adat legfeljebb 4000 byte lehet, a hang vége lemaradt.");
}

TEST(ByteBudget, HoldsTheLevelsEachLayoutStores) {
  struct Row {
    const char* name;
    std::uint32_t maxBytes;
    int digiType;
    std::size_t uncut, stored;
  };
  // Type 1 spends a byte on each level. Type 0 packs two levels in a byte and keeps one byte for
  // the terminator: 1000 bytes store 2 * 999 = 1998 levels, and its uncut limit is one higher.
  // Budgets outside 1 to 65535 are pulled to the nearer end.
  const Row rows[] = {
      {"type 1 at the designed limit", 65535, 1, 65535, 65535},
      {"type 0 at the designed limit", 65535, 0, 131069, 131068},
      {"type 1 small", 1000, 1, 1000, 1000},
      {"type 0 small: pairs beside the terminator", 1000, 0, 1999, 1998},
      {"type 0 one byte: the terminator alone", 1, 0, 1, 0},
      {"below the range", 0, 1, 1, 1},
      {"above the range", 70000, 1, 65535, 65535},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(exact::UncutLevelsWithin(row.maxBytes, row.digiType), row.uncut);
    EXPECT_EQ(exact::StoredLevelsWithin(row.maxBytes, row.digiType), row.stored);
  }
  EXPECT_EQ(exact::UncutLevelsWithin(65535, 0), conversion::MaxUncutLevels(0));
  // 8000 levels at 8000 Hz last one second, which is 44100 frames of the source.
  EXPECT_EQ(exact::FramesForLevels(8000, 44100, 8000), 44100u);
  EXPECT_EQ(exact::FramesForLevels(3, 44100, 8000), 16u);  // 16.5 rounded down
}

}  // namespace
