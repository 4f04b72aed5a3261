/*
 * Fills the popup's label with a font and a translated question when the component starts. The two
 * are chosen separately: the font by the language's name, the text by its code in a fixed table. A
 * later language change is not followed, since Start does the work once.
 */
#include "frame/popups/QuitGameTitle.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"

namespace frame {

ENGINE_REGISTER(QuitGameTitle, "WendaKolp.Structure.QuitGameTitle") {
    t.Field("fontGeneral", &QuitGameTitle::fontGeneral);
    t.Field("fontThai", &QuitGameTitle::fontThai);
}

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. Codes are compared whole and with case, which is why "zh-CN", "zh-TW" and "zh" each have
// an entry.
const std::vector<std::pair<std::string, std::string>>& QuitGameTitle::quitGameLocalization() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"ar", "؟ﻖﻴﺒﻄﺘﻟﺍ ﻦﻣ جﻭﺮﺨﻟﺍ ﻲﻓ ﺐﻏﺮﺗ ﻞﻫ"},
        {"bg", "Искате ли да излезеш от приложението?"},
        {"ca", "Vols sortir de l'aplicació?"},
        {"zh-CN", "你想离开这个App吗？"},
        {"zh-TW", "你想離開這個應用程式嗎？"},
        {"zh", "你想离开这个App吗？"},
        {"hr", "Želite li napustiti aplikaciju?"},
        {"cs", "Chcete aplikaci opustit?"},
        {"da", "Ønsker du at forlade appen?"},
        {"nl", "Wil je de app verlaten?"},
        {"et", "Kas sa soovid lahkuda rakendusest?"},
        {"fi", "Haluatko poistua sovelluksesta?"},
        {"fr", "Voulez-vous quitter l'appli?"},
        {"de", "Möchten Sie die App verlassen?"},
        {"el", "Θέλετε να εγκαταλείψετε την εφαρμογή;"},
        {"he", "?היצקילפאהמ תאצל םיצור םתא םאה"},
        {"hi", "क्या आप ऐप से निकलना चाहते हैं?"},
        {"hu", "Ki akarsz lépni az alkalmazásból?"},
        {"id", "Ingin keluar dari aplikasi?"},
        {"it", "Vuoi lasciare l’app?"},
        {"ja", "アプリをやめる？"},
        {"en", "Do you want to leave the app?"},
        {"ko", "앱을 종료하시겠습니까?"},
        {"lv", "Vai vēlies iziet no lietotnes?"},
        {"lt", "Nori palikti programėlę?"},
        {"ms", "Adakah anda ingin meninggalkan aplikasi ini?"},
        {"nb", "Vil du forlate appen?"},
        {"pl", "Czy chcesz opuścić aplikację?"},
        {"pt-BR", "Você quer sair do aplicativo?"},
        {"pt", "Queres sair da aplicação?"},
        {"ro", "Doriți să părăsiți aplicația?"},
        {"ru", "Вы хотите выйти из приложения?"},
        {"sk", "Chceš opustiť aplikáciu?"},
        {"es", "¿Seguro que quieres salir de la aplicación?"},
        {"sv", "Vill du lämna appen?"},
        {"th", "คุณต้องการออกจากแอปหรือไม่?"},
        {"tr", "Uygulamadan çıkmak istiyor musunuz?"},
        {"uk", "Ви хочете вийти із застосунку?"},
        {"vi", "Bạn có muốn rời khỏi ứng dụng không?"},
        {"sr", "Da li zelite da napustite aplikaciju?"},
        {"sl", "Ali želite zapustiti aplikacijo?"},
        {"tl", "Nais mo bang umalis na sa app?"},
    };
    return table;
}

std::string QuitGameTitle::GetDefaultLanguageQuitTitle() {
    const auto& table = quitGameLocalization();
    // There is no fallback from a regional code to its base language: "pt-BR" and "pt" match their
    // own rows, but a code such as "pt-PT" would get the English text.
    auto find = [&table](const std::string& code) {
        return std::find_if(table.begin(), table.end(), [&code](const auto& e) { return e.first == code; });
    };
    auto it = find(engine::Localization::CurrentCode());
    // The "en" row must stay in the table, because the result of this second search is used
    // without a check.
    if (it == table.end()) it = find("en");
    return it->second;
}

void QuitGameTitle::Start() {
    auto label = GetComponent<engine::Label>();
    // Without a label there is nothing to fill, so the object is named in the log and left as it
    // is.
    if (!label) {
        engine::Log::Warning("QuitGameTitle: no Label on " + object().Name());
        return;
    }
    std::string language = engine::Localization::Current();
    // Lower-casing makes the comparison below ignore case, so "Thai" and "thai" both pick
    // fontThai. Any other name gets fontGeneral.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    label->SetFont(language == "thai" ? fontThai : fontGeneral);
    label->SetText(GetDefaultLanguageQuitTitle());
}

}  // namespace frame
