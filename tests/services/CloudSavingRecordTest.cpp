// The record built from the run controller and the ship, and copied back into them.
#include <gtest/gtest.h>

#include "services/CloudFixture.hpp"
#include "services/GoldenSaveStream.hpp"
#include "services/SaveEntryCodec.hpp"

namespace {

using CloudRecord = services_test::CloudFixture;

// Everything LoadFromByte may touch.
struct Snapshot {
  float LightYear, EarthCoolCur, StarCur, BestLightYear;
  int32_t NewPlayer, FBShare;
  std::vector<float> QuestCoolCur;
  float BurnTime, BigBang_CoolCur, Barrier_CoolCur;
  double Money;
  int32_t PowerStone, Stone, BasicLevel, KillStones;
  std::vector<int32_t> AddonLev, SuperLevels;
  double Power;
  float SuperPowerA;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const GMMove& gm, const PlayerMove& ship) {
  return {gm.State().run.LightYear,
          gm.State().run.EarthCoolCur,
          gm.State().run.StarCur,
          gm.State().run.BestLightYear,
          gm.State().run.NewPlayer,
          gm.State().run.FBShare,
          gm.State().run.QuestCoolCur,
          ship.State().levels.BurnTime,
          ship.State().run.BigBang_CoolCur,
          ship.State().run.Barrier_CoolCur,
          ship.State().wallet.Money,
          ship.State().wallet.PowerStone,
          ship.State().wallet.Stone,
          ship.State().levels.BasicLevel,
          ship.State().wallet.KillStones,
          ship.State().levels.AddonLev,
          ship.State().levels.SuperLevels,
          ship.Power,
          ship.SuperPowerA};
}

TEST_F(CloudRecord, RoundTripsEveryMemberThroughTheBehaviours) {
  SetDistinctState();
  ship_->AddonShopSet();
  ship_->SuperSet();
  const Snapshot saved = Take(*gm_, *ship_);
  const auto bytes = cloud_->SaveToByte();
  EXPECT_EQ(cloud_->SaveFile.Test, 0);
  EXPECT_EQ(cloud_->SaveFile.Version, cloud_->Version);

  gm_->State().run.LightYear = 0;
  gm_->State().run.QuestCoolCur = {9, 9, 9, 9, 9};
  ship_->State().wallet.Money = 1;
  ship_->State().levels.AddonLev.assign(16, 0);
  ship_->State().levels.SuperLevels.assign(5, 0);
  cloud_->LoadFromByte(bytes);
  EXPECT_EQ(Take(*gm_, *ship_), saved);
}

TEST_F(CloudRecord, ArraysOfOtherLengthsLoadMissingEntriesAsZero) {
  SaveEntry entry = golden::State();
  entry.AddonLev = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  entry.SuperLevels = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7};
  entry.QuestCoolCur.reset();
  SetDistinctState();
  cloud_->LoadFromByte(EncodeSaveEntry(entry));
  EXPECT_EQ(ship_->State().levels.AddonLev,
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ship_->State().levels.SuperLevels, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(gm_->State().run.QuestCoolCur, (std::vector<float>{0, 0, 0, 0, 0}));
}

TEST_F(CloudRecord, QuestCooldownsLoadOnlyFromVersion154On) {
  SaveEntry entry = golden::State();
  gm_->State().run.QuestCoolCur = {1, 2, 3, 4, 5};
  entry.Version = 153;
  cloud_->LoadFromByte(EncodeSaveEntry(entry));
  EXPECT_EQ(gm_->State().run.QuestCoolCur, (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(gm_->State().run.LightYear, 1234.5f) << "the rest of an old record loads";
  entry.Version = 154;
  cloud_->LoadFromByte(EncodeSaveEntry(entry));
  EXPECT_EQ(gm_->State().run.QuestCoolCur, *golden::State().QuestCoolCur);
}

TEST_F(CloudRecord, DerivedValuesFollowTheLoadedLevelsAtOnce) {
  SaveEntry entry = golden::State();
  cloud_->LoadFromByte(EncodeSaveEntry(entry));

  PlayerMove& reference = scene_->CreateObject("Reference").AddComponent<PlayerMove>();
  reference.GM = gm_;
  reference.State().levels.BasicLevel = entry.BasicLevel;
  reference.State().levels.AddonLev = *entry.AddonLev;
  reference.State().levels.SuperLevels = *entry.SuperLevels;
  reference.AddonShopSet();
  reference.SuperSet();
  EXPECT_EQ(ship_->Power, reference.Power);
  EXPECT_EQ(ship_->Addon(ship::addon::A).CoolMax, reference.Addon(ship::addon::A).CoolMax);
  EXPECT_EQ(ship_->SuperPowerA, reference.SuperPowerA);
  EXPECT_EQ(ship_->SuperPowerE, reference.SuperPowerE);
}

TEST_F(CloudRecord, NoBytesAndEveryMalformedStreamLeaveTheStateAsItWas) {
  SetDistinctState();
  const Snapshot before = Take(*gm_, *ship_);
  const SaveEntry loadedBefore = cloud_->LoadFile;
  cloud_->LoadFromByte({});
  EXPECT_EQ(Take(*gm_, *ship_), before);

  testing::internal::CaptureStderr();
  const auto bytes = golden::Bytes();
  // Tries each proper prefix, from 1 to 577 bytes of the 578. The longest lacks just the closing
  // 0B, and even that must be refused. The full length is left out because it would load.
  for (size_t length = 1; length < bytes.size(); ++length) {
    cloud_->LoadFromByte(
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
  }
  // The fourth change gives the super array id 4, which the addon array already has, and points
  // the reference there too, so only the duplicate id is wrong. The two lengths read as 2147483647
  // and -1, for an array that has sixteen values.
  for (const auto& change : std::vector<std::vector<golden::Field>>{
           {{"header.major", "02 00 00 00"}},
           {{"end", "13"}},
           {{"types.Money", "09"}},
           {{"ref.SuperLevels", "09 04 00 00 00"}, {"super.id", "04 00 00 00"}},
           {{"addon.length", "FF FF FF 7F"}},
           {{"addon.length", "FF FF FF FF"}},
           {{"end", ""}}}) {
    cloud_->LoadFromByte(golden::Bytes(change));
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Take(*gm_, *ship_), before);
  EXPECT_EQ(cloud_->LoadFile, loadedBefore);
}

TEST_F(CloudRecord, TrailingZerosLoadLikeTheStreamWithoutThem) {
  auto padded = golden::Bytes();
  padded.resize(4096, 0);
  cloud_->LoadFromByte(padded);
  const Snapshot fromPadded = Take(*gm_, *ship_);
  // Moves the state away from the golden values, so the second load has to write them again for
  // the comparison to pass.
  SetDistinctState();
  cloud_->LoadFromByte(golden::Bytes());
  EXPECT_EQ(Take(*gm_, *ship_), fromPadded);
}

}  // namespace
