#pragma once
#include <string>

#include "engine/locale/LocalizedText.h"
#include "engine/scene/Reflect.h"

namespace frame {

// Puts a term's text, and the font its font term names, on the label of its object.
class LocalizedLabel : public engine::LocalizedText {
    ENGINE_REFLECT(LocalizedLabel);

protected:
    void Apply(const std::string& text, const std::string& fontName) override;

private:
    std::string TermValue() const { return Term(); }
    void SetTermValue(std::string term) { SetTerm(std::move(term)); }
    std::string FontTermValue() const { return FontTerm(); }
    void SetFontTermValue(std::string term) { SetFontTerm(std::move(term)); }
};

}  // namespace frame
