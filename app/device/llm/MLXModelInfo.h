#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::device {

// A model the person can pick for the on-device model; identified by its hub id.
struct MLXModelInfo {
    QString id; // "owner/name"
    QString name;
    QString size; // approximate download size, for display
    QString description;
    bool isVision = false;

    // The four models offered, in the order shown.
    static const std::vector<MLXModelInfo>& catalog();
    static const MLXModelInfo* find(const QString& id);

    friend bool operator==(const MLXModelInfo& a, const MLXModelInfo& b) { return a.id == b.id; }
};

// The runtime here reads GGUF files, not the catalogue's own builds: each catalogue id stands for
// a GGUF build of the same model ("hf:<owner>/<repository>:<quantisation>", the runtime's form).
// Another "owner/name" id is tried as a GGUF repository of its own ("hf:owner/name"). None: the id
// is not an owner and a name joined by one slash.
std::optional<QString> ggufSourceFor(const QString& modelId);

// Whether the text is a hub repository id: an owner and a name of letters, digits, '-', '_' and '.',
// joined by one slash.
bool isHubRepositoryId(const QString& text);

} // namespace tarvik::device
