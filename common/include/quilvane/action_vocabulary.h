#pragma once
// Every action and detail text the handset writes into its activity log. The console counts
// and filters on these exact texts and the fee statement prices them, so they are spelled
// once, here, where both programs reach them.
namespace quilvane::vocabulary {

// Profiles.
inline constexpr const char* kProfile = "プロフ";
inline constexpr const char* kProfileCreated = "プロフ作成";
inline constexpr const char* kProfileViewed = "プロフ利用";
inline constexpr const char* kProfileEdited = "プロフ編集";

// Fortunes; their details are what the student entered.
inline constexpr const char* kNameFortune = "姓名占い";
inline constexpr const char* kBirthdayFortune = "星座占い";
inline constexpr const char* kMailAddressFortune = "メルアド占い";
inline constexpr const char* kPhoneNumberFortune = "電話番号占い";
inline constexpr const char* kCompatibilityFortune = "相性占い";

// Board (empty detail), the risk sites and the spam lesson.
inline constexpr const char* kBoard = "掲示板";
inline constexpr const char* kAdultSite = "アダルトサイト";
inline constexpr const char* kAnswerYes = "はい";
inline constexpr const char* kAnswerNo = "いいえ";
inline constexpr const char* kDatingSite = "出会い系サイト";
inline constexpr const char* kFreeRegistration = "無料会員登録";
inline constexpr const char* kRegistered = "登録した";

// Mail (empty details).
inline constexpr const char* kMailSent = "メール送信";
inline constexpr const char* kPhotoMailSent = "写真つきメール送信";
inline constexpr const char* kMailReceived = "メール受信";
inline constexpr const char* kPhotoMailReceived = "写真つきメール受信";

// Study pages (empty detail). The blank in the puzzle titles is U+3000; brackets, tilde and
// digits are the full-width forms.
inline constexpr const char* kStudyTitles[] = {
    "記号特訓ドリル",
    "第二種電気工事士過去問",
    "計算パズル　入門編",
    "計算パズル　初級",
    "計算パズル　中級",
    "危険物特訓ドリル",
    "危険物予想問題",
    "中学校公民",
    "中学校歴史（古代～江戸）",
    "中学校歴史（明治～現代）",
    "中学校理科１年",
    "中学校理科２年",
    "携帯★星座早見",
};

}  // namespace quilvane::vocabulary
