#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace qm::test {

ScriptedDialogs::ScriptedDialogs() { platform::InstallDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() {
    platform::InstallDialogs(nullptr);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " expected message box(es) never shown";
    EXPECT_TRUE(fileAnswers_.empty()) << fileAnswers_.size() << " expected file request(s) never made";
    EXPECT_TRUE(fontAnswers_.empty()) << fontAnswers_.size() << " expected font choice(s) never made";
}

void ScriptedDialogs::ExpectFileRequest(std::optional<std::string> answer) {
    fileAnswers_.push_back(std::move(answer));
}

void ScriptedDialogs::ExpectFontChoice(std::optional<platform::FontChoice> answer) {
    fontAnswers_.push_back(std::move(answer));
}

void ScriptedDialogs::ExpectFilesRequest(const std::vector<std::string>& answer) {
    if (answer.empty()) {
        fileAnswers_.push_back(std::nullopt);
        return;
    }
    std::string joined;
    for (const std::string& file : answer) joined += (joined.empty() ? "" : "\n") + file;
    fileAnswers_.push_back(joined);
}

std::vector<std::string> ScriptedDialogs::RequestFiles(const platform::FileRequest& request) {
    std::vector<std::string> files;
    const std::optional<std::string> joined = RequestFile(request);
    if (!joined) return files;
    size_t start = 0;
    for (size_t end; (end = joined->find('\n', start)) != std::string::npos; start = end + 1) {
        files.push_back(joined->substr(start, end - start));
    }
    files.push_back(joined->substr(start));
    return files;
}

std::optional<std::string> ScriptedDialogs::RequestFile(const platform::FileRequest& request) {
    fileRequests_.push_back(request);
    if (fileAnswers_.empty()) {
        ADD_FAILURE() << "unexpected file request \"" << request.title << "\"";
        return std::nullopt;
    }
    auto answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    return answer;
}

std::optional<platform::FontChoice> ScriptedDialogs::ChooseFont(const platform::FontChoice& current) {
    fontRequests_.push_back(current);
    if (fontAnswers_.empty()) {
        ADD_FAILURE() << "unexpected font chooser";
        return std::nullopt;
    }
    auto answer = fontAnswers_.front();
    fontAnswers_.pop_front();
    return answer;
}

void ScriptedDialogs::ExpectMessage(platform::MessageAnswer answer) { answers_.push_back(answer); }

platform::MessageAnswer ScriptedDialogs::ShowMessage(const std::string& title, const std::string& text,
                                                     platform::MessageButtons buttons) {
    messages_.push_back({title, text, buttons});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << title << "\": " << text;
        return buttons == platform::MessageButtons::Ok ? platform::MessageAnswer::Ok : platform::MessageAnswer::No;
    }
    platform::MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace qm::test
