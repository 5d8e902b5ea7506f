// SPDX-License-Identifier: MIT
#include "text/sensitive_text.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

std::vector<SensitiveKind> AllKinds() {
  return {std::begin(kNamedSensitiveKinds), std::end(kNamedSensitiveKinds)};
}

// What the finder hides in a line, as "kind:text" pieces.
std::vector<std::string> Hidden(const std::string& line) {
  const SensitiveFinder finder(AllKinds(), {});
  std::vector<std::string> pieces;
  for (const SensitiveFinder::Piece& p : finder.FindInText(line))
    pieces.push_back(std::string(SensitiveKindName(p.kind)) + ":" +
                     line.substr(p.start, p.end - p.start));
  return pieces;
}

struct Case {
  const char* line;
  std::vector<std::string> hidden;
};

TEST(SensitiveTextTest, FindsEachKindAsReadAndNothingInPlainLines) {
  const Case cases[] = {
      // Each kind as written.
      {"Contact alice.wong@example.com for access", {"email:alice.wong@example.com"}},
      {"Connected to 10.0.12.7 port 22", {"ip:10.0.12.7"}},
      {"inet6 2001:db8::8a2e:370:7334 scope global", {"ip:2001:db8::8a2e:370:7334"}},
      {"full 2001:0db8:0000:0000:0000:ff00:0042:8329", {"ip:2001:0db8:0000:0000:0000:ff00:0042:8329"}},
      {"Proxy http://admin:S3cret99@10.1.2.3:8080/ now",
       {"url:http://admin:S3cret99@10.1.2.3:8080/"}},
      {"OPENAI_KEY sk-4fT9xQ2mL7vR1cZ8bN3kW6yH", {"key:sk-4fT9xQ2mL7vR1cZ8bN3kW6yH"}},
      {"id AKIAIOSFODNN7EXAMPLE", {"key:AKIAIOSFODNN7EXAMPLE"}},
      {"token=9f8e7d6c5b4a3f2e1d0c", {"key:9f8e7d6c5b4a3f2e1d0c"}},
      {"api_key: Zx81mQp02LkRv7", {"key:Zx81mQp02LkRv7"}},
      {"密钥：Q7h2Kx9mP4wT", {"key:Q7h2Kx9mP4wT"}},
      {"session a1B2c3D4e5F6g7H8i9J0k1L2 expired", {"key:a1B2c3D4e5F6g7H8i9J0k1L2"}},
      {"Card 4111 1111 1111 1111 expires 09/28", {"card:4111 1111 1111 1111"}},
      {"Amex 378282246310005", {"card:378282246310005"}},
      {"电话 138 0013 8000", {"phone:138 0013 8000"}},
      {"Call +1 415-555-0132 after 5 pm", {"phone:+1 415-555-0132"}},
      {"Office (020) 8765 4321", {"phone:(020) 8765 4321"}},
      // As reading gets them wrong: spaces inside, a lost colon, O and l for digits,
      // a misread first character of a label, a key cut in two.
      {"Contact alice.wong@ example,com", {"email:alice.wong@ example,com"}},
      {"Peer fe80:: 1ff:fe23:4567:890a joined", {"ip:fe80:: 1ff:fe23:4567:890a"}},
      {"inet6 2001:db8: :8a2e:370:7334 scope", {"ip:2001:db8: :8a2e:370:7334"}},
      {"Proxy http//admin:S3cret99@ 10.1.2.3:8080/", {"url:http//admin:S3cret99@ 10.1.2.3:8080/"}},
      {"Gateway l92.168.1.254 is up", {"ip:l92.168.1.254"}},
      {"Card 4111 1111 1111 1l11", {"card:4111 1111 1111 1l11"}},
      {"室钥 :Qrh2Kx9mP4wT", {"key:Qrh2Kx9mP4wT"}},
      {"GH_TOKEN ghp_x8Kq2Lm9Zr4Tb7 Wn1Vc3Yd5Fh6|p8Qs8Ue2",
       {"key:ghp_x8Kq2Lm9Zr4Tb7 Wn1Vc3Yd5Fh6|p8Qs8Ue2"}},
      {"Card 4111 1111 1111 1112", {"card:4111 1111 1111 1112"}},  // grouped: a digit misread
      // Plain lines: times, dates, versions, sizes, counts, paths, names.
      {"Last login: Thu Dec 31 14:03:15 2026 from the office", {}},
      {"Release notes for version 5.3.0 are in docs/changes.md", {}},
      {"Next review is scheduled for 2027-01-15 with the whole team", {}},
      {"Tests passed: 1432, skipped: 7, failed: 0 (took 4m 51s)", {}},
      {"Build 4812 finished in 3 min 12 s on runner linux-amd64", {}},
      {"Disk usage: 71% of 512 GB used, 148 GB free", {}},
      {"/usr/lib/x86_64-linux-gnu/libtesseract.so.5 loaded", {}},
      {"class ServiceWorkerRegistration2024 extends Base", {}},
      {"Order 4111111111111112 shipped", {}},  // fails the check digit, not grouped
      {"the key: is missing", {}},
      {"Meet at 10:30 or 12:45:10", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Hidden(c.line), c.hidden) << c.line;
}

TEST(SensitiveTextTest, KindsAreAllOrACommaListAndTheBadOneIsNamed) {
  std::string bad;
  EXPECT_EQ(ParseSensitiveKinds("all", bad), AllKinds());
  EXPECT_EQ(ParseSensitiveKinds("phone,email,phone", bad),
            (std::vector<SensitiveKind>{SensitiveKind::kPhone, SensitiveKind::kEmail}));
  for (const char* text : {"email,phones", "", "email,", "Email"}) {
    EXPECT_FALSE(ParseSensitiveKinds(text, bad)) << text;
  }
  ParseSensitiveKinds("ip,cards,url", bad);
  EXPECT_EQ(bad, "cards");
}

TEST(SensitiveTextTest, BoxesCoverTheWordsOrTheirPartsAndPatternsMatch) {
  std::vector<TextWord> words = {{Rect{10, 5, 60, 20}, "token=abcdefgh", 0},
                                 {Rect{70, 5, 110, 20}, "and", 0},
                                 {Rect{120, 6, 160, 21}, "138", 0},
                                 {Rect{165, 6, 205, 21}, "0013", 0},
                                 {Rect{210, 6, 250, 21}, "8000", 0}};
  TextLine line;
  line.text = JoinWords(words);
  line.words = words;
  EXPECT_EQ(TextSpanBox(line, 6, 14), (Rect{31, 5, 60, 20}));     // "abcdefgh": 8 of 14 characters
  EXPECT_EQ(TextSpanBox(line, 19, 32), (Rect{120, 6, 250, 21}));  // three words
  EXPECT_TRUE(TextSpanBox(line, 14, 15).IsEmpty());                // the space

  const SensitiveFinder finder({}, {std::regex("and|0013")});
  const std::vector<SensitiveFind> found = finder.Find({line});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].boxes, (std::vector<Rect>{{70, 5, 110, 20}}));
  EXPECT_EQ(found[1].kind, SensitiveKind::kPattern);
  const std::vector<Annotation> redactions = RedactionsFor(found, 200, 30);
  ASSERT_EQ(redactions.size(), 2u);
  EXPECT_EQ(redactions[1].kind, AnnotationKind::kRedact);
  EXPECT_FALSE(redactions[1].pixelate);
  // The margin, clipped to the picture.
  EXPECT_EQ(redactions[1].points, (std::vector<AnnotationPoint>{{162, 3}, {200, 24}}));
}

TEST(SensitiveTextTest, PreviewsKeepOnlyTheEnds) {
  EXPECT_EQ(MaskedPreview("alice.wong@example.com"), "a••••••••••••••••••••m");
  EXPECT_EQ(MaskedPreview("1234567"), "•••••••");
  EXPECT_EQ(MaskedPreview("密钥是一二三四五"), "密••••••五");
}

}  // namespace
}  // namespace quillon
