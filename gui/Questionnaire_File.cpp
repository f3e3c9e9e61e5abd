// The questionnaire reader: XML text to the list of questions.
#include "gui/Questionnaire_File.h"

#include <tinyxml.h>

#include "base/Data_Archive.h"
#include "base/Log.h"

namespace imgui {

bool parse_questionnaire(const std::string& name, const std::string& text, std::vector<std::string>& questions)
{
    questions.clear();
    // The questions are Latin-1 bytes, drawn one glyph a byte: parsed as single bytes.
    TiXmlDocument document;
    if (!parse_xml_text(document, text, true)) {
        log_error("\nError in " + name + ": " + document.ErrorDesc());
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* first = root && root->ValueStr() == "Fragebogen" ? root->FirstChildElement("Frage") : nullptr;
    if (!first) {
        log_error("\n" + name + " incorrect fragebogen xml data.");
        return false;
    }
    for (const TiXmlElement* question = first; question; question = question->NextSiblingElement("Frage"))
        if (const char* question_text = question->Attribute("text"))
            questions.push_back(question_text);
    return true;
}

} // namespace imgui
