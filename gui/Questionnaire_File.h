#pragma once
// The study questionnaire's text read into its questions, apart from the menu that shows them.

#include <string>
#include <vector>

namespace imgui {

// Reads a questionnaire (root "Fragebogen" with children "Frage" whose attribute "text" holds a
// question, Latin-1) into the questions, which are emptied first; a "Frage" without text is
// skipped. False, with a log line naming the file, when the text is not XML or not a
// questionnaire with a question: the questions are then empty.
bool parse_questionnaire(const std::string& name, const std::string& text, std::vector<std::string>& questions);

} // namespace imgui
