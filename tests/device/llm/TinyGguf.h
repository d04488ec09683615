#pragma once

// Writes a tiny language model in the GGUF format: the llama layout with one block, a width of 32,
// random weights and a vocabulary of the 256 byte tokens, a few letters and the three control
// tokens. It says nothing sensible (a stream of a few letters that never ends by itself), but the
// real loading and generation path runs on it in milliseconds. Header only: the tests and the benchmark share
// it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tarvik::device::test {

class GgufWriter {
  public:
    void string(const std::string& key, const std::string& value) {
        header(key, 8);
        text(value);
    }
    void u32(const std::string& key, std::uint32_t value) {
        header(key, 4);
        raw(value);
    }
    void f32(const std::string& key, float value) {
        header(key, 6);
        raw(value);
    }
    void strings(const std::string& key, const std::vector<std::string>& values) {
        header(key, 9);
        raw(std::uint32_t(8));
        raw(std::uint64_t(values.size()));
        for (const auto& v : values)
            text(v);
    }
    void floats(const std::string& key, const std::vector<float>& values) {
        header(key, 9);
        raw(std::uint32_t(6));
        raw(std::uint64_t(values.size()));
        for (float v : values)
            raw(v);
    }
    void ints(const std::string& key, const std::vector<std::int32_t>& values) {
        header(key, 9);
        raw(std::uint32_t(5));
        raw(std::uint64_t(values.size()));
        for (auto v : values)
            raw(v);
    }
    // A float tensor of the given shape (innermost dimension first), filled by `fill`.
    void tensor(const std::string& name, std::vector<std::uint64_t> shape, float constant = 0,
                bool random = true) {
        std::uint64_t count = 1;
        for (auto d : shape)
            count *= d;
        Tensor t{name, std::move(shape), std::vector<float>(count, constant)};
        if (random) {
            std::uniform_real_distribution<float> weight(-0.08f, 0.08f);
            for (float& v : t.values)
                v = weight(m_random);
        }
        m_tensors.push_back(std::move(t));
    }

    // The values of the tensor added last (innermost dimension first).
    std::vector<float>& last() { return m_tensors.back().values; }

    QByteArray bytes() const {
        constexpr std::uint64_t alignment = 32;
        QByteArray out;
        auto put = [&out](const void* p, std::size_t n) {
            out.append(static_cast<const char*>(p), qsizetype(n));
        };
        const std::uint32_t magic = 0x46554747, version = 3;
        put(&magic, 4);
        put(&version, 4);
        const std::uint64_t tensors = m_tensors.size(), kvs = m_kvCount;
        put(&tensors, 8);
        put(&kvs, 8);
        out.append(m_kv);
        std::uint64_t offset = 0;
        std::vector<std::uint64_t> offsets;
        for (const Tensor& t : m_tensors) {
            const std::uint64_t length = t.name.size();
            put(&length, 8);
            put(t.name.data(), t.name.size());
            const std::uint32_t dims = std::uint32_t(t.shape.size());
            put(&dims, 4);
            for (auto d : t.shape)
                put(&d, 8);
            const std::uint32_t f32 = 0;
            put(&f32, 4);
            put(&offset, 8);
            offsets.push_back(offset);
            offset += t.values.size() * 4;
            offset = (offset + alignment - 1) / alignment * alignment;
        }
        while (out.size() % alignment)
            out.append('\0');
        const qsizetype start = out.size();
        for (std::size_t i = 0; i < m_tensors.size(); ++i) {
            while (std::uint64_t(out.size() - start) < offsets[i])
                out.append('\0');
            put(m_tensors[i].values.data(), m_tensors[i].values.size() * 4);
        }
        return out;
    }

  private:
    struct Tensor {
        std::string name;
        std::vector<std::uint64_t> shape;
        std::vector<float> values;
    };
    template <class T> void raw(T v) { m_kv.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void text(const std::string& s) {
        raw(std::uint64_t(s.size()));
        m_kv.append(s.data(), qsizetype(s.size()));
    }
    void header(const std::string& key, std::uint32_t type) {
        ++m_kvCount;
        text(key);
        raw(type);
    }
    QByteArray m_kv;
    std::uint64_t m_kvCount = 0;
    std::vector<Tensor> m_tensors;
    std::mt19937 m_random{55};
};

// Writes the tiny model to `path`; false when the file cannot be written.
inline bool writeTinyModel(const QString& path) {
    constexpr std::uint32_t width = 32, heads = 4, feedForward = 64, blocks = 1;
    std::vector<std::string> tokens{"<unk>", "<s>", "</s>"};
    std::vector<std::int32_t> types{2, 3, 3};
    for (int b = 0; b < 256; ++b) {
        char name[8];
        std::snprintf(name, sizeof name, "<0x%02X>", b);
        tokens.push_back(name);
        types.push_back(6);
    }
    const std::string space = "\xE2\x96\x81"; // the word-start mark of this tokenizer
    for (const char* piece : {"", "the", "a", "and", "of", "to"}) {
        tokens.push_back(space + piece);
        types.push_back(1);
    }
    for (const char* piece : {"e", "t", "a", "o", "n", "s", "r", "h", "l", "d", "ing", "er"}) {
        tokens.push_back(piece);
        types.push_back(1);
    }
    std::vector<float> scores(tokens.size(), 0.0f);
    for (std::size_t i = 0; i < tokens.size(); ++i)
        scores[i] = types[i] == 1 ? -float(i) * 0.01f : 0.0f;
    const std::uint64_t vocab = tokens.size();

    GgufWriter gguf;
    gguf.string("general.architecture", "llama");
    gguf.string("general.name", "tiny");
    gguf.u32("general.alignment", 32);
    gguf.u32("llama.context_length", 512);
    gguf.u32("llama.embedding_length", width);
    gguf.u32("llama.block_count", blocks);
    gguf.u32("llama.feed_forward_length", feedForward);
    gguf.u32("llama.attention.head_count", heads);
    gguf.u32("llama.attention.head_count_kv", heads);
    gguf.u32("llama.rope.dimension_count", width / heads);
    gguf.f32("llama.attention.layer_norm_rms_epsilon", 1e-5f);
    gguf.u32("llama.vocab_size", std::uint32_t(vocab));
    gguf.string("tokenizer.ggml.model", "llama");
    gguf.strings("tokenizer.ggml.tokens", tokens);
    gguf.floats("tokenizer.ggml.scores", scores);
    gguf.ints("tokenizer.ggml.token_type", types);
    gguf.u32("tokenizer.ggml.unknown_token_id", 0);
    gguf.u32("tokenizer.ggml.bos_token_id", 1);
    gguf.u32("tokenizer.ggml.eos_token_id", 2);
    // The first dimension of every embedding is large, and the output reads that dimension alone:
    // the model then always favours a few letters and never ends a reply on its own, so a
    // generation runs until it is stopped.
    gguf.tensor("token_embd.weight", {width, vocab});
    for (std::uint64_t t = 0; t < vocab; ++t)
        gguf.last()[t * width] = 10.0f;
    gguf.tensor("output_norm.weight", {width}, 0.0f, false);
    gguf.last()[0] = 1.0f;
    gguf.tensor("output.weight", {width, vocab}, 0.0f, false);
    for (std::uint64_t t = 0; t < vocab; ++t)
        if (tokens[t] == "e" || tokens[t] == "t" || tokens[t] == "a" || tokens[t] == "o")
            gguf.last()[t * width] = tokens[t] == "e" ? 4.0f : 3.9f;
    for (std::uint32_t b = 0; b < blocks; ++b) {
        const std::string p = "blk." + std::to_string(b) + ".";
        gguf.tensor(p + "attn_norm.weight", {width}, 1.0f, false);
        gguf.tensor(p + "attn_q.weight", {width, width});
        gguf.tensor(p + "attn_k.weight", {width, width});
        gguf.tensor(p + "attn_v.weight", {width, width});
        gguf.tensor(p + "attn_output.weight", {width, width});
        gguf.tensor(p + "ffn_norm.weight", {width}, 1.0f, false);
        gguf.tensor(p + "ffn_gate.weight", {width, feedForward});
        gguf.tensor(p + "ffn_up.weight", {width, feedForward});
        gguf.tensor(p + "ffn_down.weight", {feedForward, width});
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = gguf.bytes();
    return file.write(bytes) == bytes.size();
}

} // namespace tarvik::device::test
