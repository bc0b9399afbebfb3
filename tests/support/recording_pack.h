// A PrintPack that records every call with its arguments. Its text boxes
// measure 10 pixels a character and 20 a line, at the corner rounded as the
// real pack rounds it.
#pragma once

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/settings/printer_feed.h"
#include "printing/print_pack.h"
#include "printing/test_seams.h"

namespace qm::test {

class RecordingPack final : public platform::PrintPack {
public:
    RecordingPack() : before_(platform::SetPrintPackForTesting(this)) {}
    ~RecordingPack() override { platform::SetPrintPackForTesting(before_); }
    RecordingPack(const RecordingPack&) = delete;
    RecordingPack& operator=(const RecordingPack&) = delete;

    std::vector<std::string> calls;
    std::vector<std::string> titles;
    bool openSucceeds = true;
    bool jobStarts = true;
    bool jobEnds = true;
    int previewHeight = 297;
    PagePoint origin{Length::Inches(0.25), Length::Inches(0.25)};  // what DrawingOrigin answers
    PagePoint printable{Length::Inches(8), Length::Inches(10.5)};  // what PrintableSize answers
    std::string pdfFile;                                           // what LastPdfFile answers
    // Called as each job ends, with how many have ended.
    std::function<void(int)> onJobEnd;

    Outcome OpenPrinter(const std::string& name, const std::string& settings) override {
        Log("open '" + name + "' " + settings);
        return Told(openSucceeds, name);
    }
    Outcome OpenPdfFile(const std::string& path, const std::string& settings) override {
        Log("open pdf '" + path + "' " + settings);
        return Told(openSucceeds, path);
    }
    void PlaceNextEnvelope(const EnvelopeSize& size, const PrinterFeed& feed, const Paper&) override {
        Log(std::string("place ") + size.name + " " + FeedOrientationText(feed.orientation) + " " +
            (feed.position == FeedPosition::Printer ? "own size" : FeedPositionText(feed.position)) + " shift " +
            Num(feed.shiftRight.mm()) + " " + Num(feed.shiftDown.mm()));
    }
    PagePoint DrawingOrigin() const override { return origin; }
    PagePoint PrintableSize() const override { return printable; }
    void SetUnit(int unit) override { Log("unit " + std::to_string(unit)); }
    void SelectFont(const std::string& face, int points, int styleBits) override {
        Log("font " + face + " " + std::to_string(points) + " " + std::to_string(styleBits));
    }
    platform::BoxF MeasureTextBox(double x, double y, double w, double h, const std::string& text) override {
        Log("measure " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) + " [" + text + "]");
        size_t lines = 1, longest = 0, current = 0;
        for (char c : text) {
            if (c == '\n') {
                ++lines;
                current = 0;
            } else {
                longest = std::max(longest, ++current);
            }
        }
        return {std::nearbyint(x), std::nearbyint(y), 10.0 * static_cast<double>(longest),
                20.0 * static_cast<double>(lines)};
    }
    void DrawTextBox(double x, double y, double w, double h, const std::string& text) override {
        Log("text " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) + " [" + text + "]");
    }
    void DrawPicture(const Picture& picture, double x, double y, double w, double h) override {
        Log("picture " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + " at " + Num(x) + " " +
            Num(y) + " " + Num(w) + " " + Num(h));
    }
    void DrawLine(double x1, double y1, double x2, double y2) override {
        Log("line " + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2));
    }
    Outcome StartJob(const std::string& title) override {
        Log("start " + title);
        titles.push_back(title);
        return Told(jobStarts, opened_);
    }
    Outcome NewPage() override {
        Log("page");
        return Outcome::Done();
    }
    Outcome EndJob() override {
        Log("end");
        if (onJobEnd) onJobEnd(static_cast<int>(Calls("end").size()));
        return Told(jobEnds, opened_);
    }
    int StartPreview(int width, int height) override {
        Log("preview " + std::to_string(width) + "x" + std::to_string(height));
        return openSucceeds ? 1 : 0;
    }
    void StopPreview() override { Log("stop preview"); }
    std::optional<Picture> PreviewPicture(int) override {
        if (!openSucceeds) return std::nullopt;
        Picture p;
        p.width = 684;
        p.height = previewHeight;
        p.pixels.assign(static_cast<size_t>(p.width * p.height), 0xFFFFFFFF);
        return p;
    }
    std::string LastPdfFile() const override { return pdfFile; }
    void Cleanup() override { Log("cleanup"); }

    // The calls that start with `prefix`.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : calls) {
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        }
        return out;
    }

private:
    void Log(std::string call) { calls.push_back(std::move(call)); }
    // Done, or failed as told, naming the printer opened last.
    Outcome Told(bool succeeds, const std::string& printer) {
        if (&printer != &opened_) opened_ = printer;
        return succeeds ? Outcome::Done() : Outcome::Failed(printer, "the recording pack was told to fail");
    }
    std::string opened_;
    platform::PrintPack* before_;  // the pack printing went through before this one
    static std::string Num(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
};

}  // namespace qm::test
