/*
 * Encrypts session maps into files and decrypts them again, checking the layout written,
 * compatibility with another implementation and the refusal of bad files. Refusals are told apart
 * by message: kNotRecognised for a file whose form is not accepted or a map that may not be
 * written, kWrongPassphrase for an acceptable form whose content cannot be opened or is not a
 * valid map. failureOf turns a thrown Failure into its message so that cases can be compared in
 * tables. sealFile makes correctly encrypted files around chosen plaintext, including plaintext
 * that is not a valid map.
 */
#include "mask/map_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "core/crypto.h"
#include "core/failure.h"
#include "core/utf.h"
#include "map_fixture.h"
#include "mask/map_json.h"
#include "mask/restore.h"

namespace tarvela::mask {
namespace {

using testing::entry;

std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(TARVELA_TEST_DATA) + "/data/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::u16string fixturePassphrase() {
  // Line ends that an editor or checkout adds to the fixture would otherwise count as part of the
  // passphrase and derive a different key.
  std::string p = readFixture("webcrypto_map.passphrase");
  while (!p.empty() && (p.back() == '\n' || p.back() == '\r')) p.pop_back();
  return u16(p);
}

// Returns a text that equals none of the expected messages when nothing is thrown, so a missing
// failure fails the comparison. Only Failure is caught; other exceptions pass through.
std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.message();
  }
  return "no failure";
}

const char* const kNotRecognised = "File della mappa non riconosciuto.";
const char* const kWrongPassphrase = "Frase segreta errata o file della mappa alterato.";

// Written once by an independent WebCrypto implementation (data/webcrypto_map_file.mjs).
TEST(MapFile, ReadsAFileWrittenByWebCrypto) {
  const SessionMap map = decryptMap(readFixture("webcrypto.tarvela-map.json"), fixturePassphrase());
  // Same JSON, byte for byte, as the standard serialiser that wrote it.
  EXPECT_EQ(toJson(map), readFixture("webcrypto_map.plain.json"));
  // Goes one step beyond decryption: the map read from the file must also restore the protected
  // text exactly.
  const auto r = restoreReply(u16(readFixture("webcrypto_map.protected.txt")), map);
  ASSERT_TRUE(r.exact());
  EXPECT_EQ(toUtf8(r.text),
            "Il sig. ROSSI MARIO (C.F. RSSMRA80A01H501U) abita a Città di Castello. Già citato: Mario Rossi.");
}

TEST(MapFile, WritesTheStandardLayoutAndReadsItBack) {
  SessionMap map;
  map.entries.set(u"[PERSONA_1]", entry("PERSONA", "Mario Rossi"));
  // This passphrase has exactly 8 characters, the shortest accepted; the 7 of "sette c" are
  // refused in the next test.
  const std::string file = encryptMap(map, u"otto car");
  // The ordered type keeps the keys as they stand in the file. The default JSON type would sort
  // them and hide a change of order.
  const auto json = nlohmann::ordered_json::parse(file);
  std::vector<std::string> keys;
  for (const auto& [k, v] : json.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"format", "v", "kdf", "iv", "ct"}));
  // Compares the serialised text, so key order and number format count too. The salt is random and
  // is therefore taken from the file itself.
  EXPECT_EQ(json["kdf"].dump(), R"({"name":"PBKDF2","hash":"SHA-256","iterations":600000,"salt":")" +
                                    json["kdf"]["salt"].get<std::string>() + "\"}");
  EXPECT_EQ(base64Decode(json["kdf"]["salt"].get<std::string>())->size(), 16u);
  EXPECT_EQ(base64Decode(json["iv"].get<std::string>())->size(), 12u);
  // GCM keeps the length of the plaintext and adds a 16-byte tag.
  EXPECT_EQ(base64Decode(json["ct"].get<std::string>())->size(), toJson(map).size() + 16);
  EXPECT_EQ(file.find(' '), std::string::npos);
  EXPECT_EQ(toJson(decryptMap(file, u"otto car")), toJson(map));
  EXPECT_NE(encryptMap(map, u"otto car"), file);  // fresh salt and nonce each time
}

TEST(MapFile, RefusesShortPassphrasesAndMapsThatMayNotBeWritten) {
  SessionMap map;
  EXPECT_EQ(failureOf([&] { encryptMap(map, u"sette c"); }), "La frase segreta deve avere almeno 8 caratteri.");
  map.entries.set(u"[PERSONA_1]", entry("PERSONA", "Mario Rossi"));
  auto p = testing::protect({{"[PERSONA_1]", "Rossi"}});  // a value that is no form of its entry
  map.currentOriginal = p.record;
  EXPECT_EQ(failureOf([&] { encryptMap(map, u"abbastanza lunga"); }), kNotRecognised);
  // Removes the inconsistent record, so that it cannot be the reason for the next refusal.
  map.currentOriginal.reset();
  // The value alone fills kMaxMapBytes, so the keys and quotes around it take the JSON over that
  // size.
  map.entries.set(u"[PERSONA_1]", MapEntry{"PERSONA", std::u16string(kMaxMapBytes, u'x'), {}});
  EXPECT_EQ(failureOf([&] { encryptMap(map, u"abbastanza lunga"); }), kNotRecognised);
}

// Damaged and foreign files, each named after its defect.
TEST(MapFile, BrokenFilesGiveTheirMessageAndNeverCrash) {
  const std::string good = readFixture("webcrypto.tarvela-map.json");
  // Parses the good file afresh on each call, so every case carries just its own defect.
  const auto edit = [&](const std::function<void(nlohmann::ordered_json&)>& change) {
    auto j = nlohmann::ordered_json::parse(good);
    change(j);
    return j.dump();
  };
  const auto flipCt = [&](nlohmann::ordered_json& j) {
    std::string ct = j["ct"];
    // Swaps one Base64 letter for another valid one: the text still decodes, and only
    // authentication can notice the change.
    ct[10] = ct[10] == 'A' ? 'B' : 'A';
    j["ct"] = ct;
  };
  // Wrong types, names, versions and sizes are not recognised, while well-formed fields with wrong
  // content read as altered. LongSalt decodes to 51 bytes instead of 16 and fails on size;
  // OtherSalt has the right 16 bytes and fails only because it derives another key. CtCutShort
  // leaves 12 bytes, fewer than the tag needs. An iv that is a string but not usable counts as
  // altered, whereas a numeric one is not recognised.
  struct Case {
    const char* defect;
    std::string file;
    const char* message;
  } cases[] = {
      {"NotJson", "questo non è JSON", kNotRecognised},
      {"Array", "[]", kNotRecognised},
      {"Empty", "", kNotRecognised},
      {"Truncated", good.substr(0, good.size() / 2), kNotRecognised},
      {"WrongFormat", edit([](nlohmann::ordered_json& j) { j["format"] = "tarvela-mappa"; }), kNotRecognised},
      {"WrongVersion", edit([](nlohmann::ordered_json& j) { j["v"] = 2; }), kNotRecognised},
      {"OtherIterations", edit([](nlohmann::ordered_json& j) { j["kdf"]["iterations"] = 100000; }), kNotRecognised},
      {"OtherHash", edit([](nlohmann::ordered_json& j) { j["kdf"]["hash"] = "SHA-512"; }), kNotRecognised},
      {"LongSalt", edit([](nlohmann::ordered_json& j) { j["kdf"]["salt"] = std::string(68, 'A'); }), kNotRecognised},
      {"NumericIv", edit([](nlohmann::ordered_json& j) { j["iv"] = 12; }), kNotRecognised},
      {"HugeCt", edit([](nlohmann::ordered_json& j) { j["ct"] = std::string(44'739'268, 'A'); }), kNotRecognised},
      {"AlteredCt", edit(flipCt), kWrongPassphrase},
      {"CtCutShort", edit([](nlohmann::ordered_json& j) { j["ct"] = j["ct"].get<std::string>().substr(0, 16); }), kWrongPassphrase},
      {"OtherSalt", edit([](nlohmann::ordered_json& j) { j["kdf"]["salt"] = "AAAAAAAAAAAAAAAAAAAAAA=="; }), kWrongPassphrase},
      {"BadBase64", edit([](nlohmann::ordered_json& j) { j["iv"] = "!!!!"; }), kWrongPassphrase},
      {"EmptyIv", edit([](nlohmann::ordered_json& j) { j["iv"] = ""; }), kWrongPassphrase},
  };
  const std::u16string passphrase = fixturePassphrase();
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf([&] { decryptMap(c.file, passphrase); }), c.message) << c.defect;
  }
  // The file is intact here, yet the message is the same: failed authentication cannot tell a
  // wrong key from changed data.
  EXPECT_EQ(failureOf([&] { decryptMap(good, u"frase sbagliata"); }), kWrongPassphrase);
}

// A Map file around any plaintext, sealed correctly.
// REQUIRES: the same passphrase on every call (the key is derived once).
std::string sealFile(const std::string& plaintext, const std::string& passphrase) {
  const std::string salt(16, 's'), nonce(12, 'n');
  // Being static, the key comes from the first call's passphrase and later calls do not look at
  // theirs. It fits every file because the salt is fixed as well.
  static const std::string key = pbkdf2Sha256(passphrase, salt, kMapKdfIterations, 32);
  nlohmann::ordered_json j;
  j["format"] = "tarvela-map";
  j["v"] = 1;
  j["kdf"] = {{"name", "PBKDF2"}, {"hash", "SHA-256"}, {"iterations", kMapKdfIterations}, {"salt", base64Encode(salt)}};
  j["iv"] = base64Encode(nonce);
  j["ct"] = base64Encode(aes256GcmEncrypt(key, nonce, plaintext));
  return j.dump();
}

TEST(MapFile, AuthenticFileWithoutAValidMapReadsAsAltered) {
  // Well-formed JSON that contradicts itself: the occurrence holds ALTRO, but its entry has the
  // value RSS and no variants.
  const std::string invalidMap =
      R"({"version":1,"entries":{"[CF_1]":{"type":"CF","value":"RSS","variants":[]}},"currentOriginal":)"
      R"({"digest":")" + std::string(64, 'a') +
      R"(","length":9,"occurrences":[{"start":0,"placeholder":"[CF_1]","value":"ALTRO"}]}})";
  // The other plaintexts are an array instead of an object, a stray byte \xff outside any string,
  // and a string in which \xc3 is not followed by a continuation byte.
  for (const std::string& plaintext : {invalidMap, std::string("[1,2,3]"), std::string("{\"version\":1,\xff}"),
                                       std::string("\"\xc3\x28\"")}) {
    EXPECT_EQ(failureOf([&] { decryptMap(sealFile(plaintext, "abbastanza lunga"), u"abbastanza lunga"); }),
              kWrongPassphrase);
  }
  // The control case: a sealed file with a valid map opens, so the refusals above come from the
  // plaintext and not from sealFile. currentOriginal may be absent and is then not written back.
  const std::string validMap = R"({"version":1,"entries":{"[CF_1]":{"type":"CF","value":"RSS","variants":[]}}})";
  EXPECT_EQ(toJson(decryptMap(sealFile(validMap, "abbastanza lunga"), u"abbastanza lunga")), validMap);
}

TEST(MapFile, Base64IsStandardWithPadding) {
  struct Case {
    // One, two and three bytes cover each padding length. The last pair gives the values 62 and
    // 63, written + and / in the standard alphabet.
    std::string bytes, text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}};
  for (const auto& c : cases) {
    EXPECT_EQ(base64Encode(c.bytes), c.text);
    EXPECT_EQ(base64Decode(c.text), c.bytes);
  }
  EXPECT_EQ(base64Decode("Zg"), "f");  // padding may be left out
  // One character carries 6 bits, too few for a byte. Line breaks and the - of the URL alphabet
  // are refused as well.
  EXPECT_FALSE(base64Decode("Z"));
  EXPECT_FALSE(base64Decode("Zm9v\n"));
  EXPECT_FALSE(base64Decode("Zm-v"));
}

// Any single altered byte or bit, any truncation, and fields swapped between
// two files: the file is refused with one of the two messages, never read.
TEST(MapFile, EveryAlterationIsRefused) {
  SessionMap map;
  map.entries.set(u"[PERSONA_1]", entry("PERSONA", "Mario Rossi"));
  const std::u16string passphrase = u"otto caratteri";
  const std::string file = encryptMap(map, passphrase);
  // Same map and passphrase, but its own salt and nonce, so its fields have the right form and
  // still do not fit the first file.
  const std::string other = encryptMap(map, passphrase);

  std::vector<std::string> altered;
  for (size_t i = 0; i < file.size(); ++i) {
    // 0x01 often gives another plausible character, as '2' becomes '3'; 0xFF turns each ASCII
    // character into a byte above 0x7F.
    for (unsigned char bit : {0x01, 0xFF}) {
      std::string copy = file;
      copy[i] = static_cast<char>(copy[i] ^ bit);
      altered.push_back(std::move(copy));
    }
  }
  // Stops one short of the full length, which would be the unaltered file.
  for (size_t length = 0; length < file.size(); ++length) altered.push_back(file.substr(0, length));
  const auto fields = [](const std::string& text) { return nlohmann::ordered_json::parse(text); };
  for (const char* key : {"iv", "ct"}) {
    auto swapped = fields(file);
    swapped[key] = fields(other)[key];
    altered.push_back(swapped.dump());
  }
  auto swappedSalt = fields(file);
  swappedSalt["kdf"]["salt"] = fields(other)["kdf"]["salt"];
  altered.push_back(swappedSalt.dump());

  // Most alterations fail before any key derivation; the others cost one
  // each, so they are spread over two threads.
  std::vector<std::string> outcomes(altered.size());
  auto judge = [&](size_t from) {
    // One thread takes the even indexes and the other the odd ones. outcomes already has its full
    // size, so each thread writes only its own elements and no lock is needed.
    for (size_t i = from; i < altered.size(); i += 2) outcomes[i] = failureOf([&] { decryptMap(altered[i], passphrase); });
  };
  std::thread second(judge, 1);
  judge(0);
  // The results may be read only after this join.
  second.join();
  for (size_t i = 0; i < altered.size(); ++i) {
    EXPECT_TRUE(outcomes[i] == kNotRecognised || outcomes[i] == kWrongPassphrase) << "alteration " << i << ": " << outcomes[i];
  }
  // The unaltered file still opens with this passphrase, so the refusals are due to the
  // alterations.
  EXPECT_EQ(toJson(decryptMap(file, passphrase)), toJson(map));
}

}  // namespace
}  // namespace tarvela::mask
