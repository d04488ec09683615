// A stand-in for the llama.cpp binding with the few calls the worker makes. The test copies it into
// a folder as node_modules/node-llama-cpp. It answers every prompt with one chunk that tells what it
// was given, then as the prompt asks: "stream" keeps sending chunks until the caller aborts (and
// leaves "<model file>.aborted" behind), "crash" ends the process.
import fs from "node:fs";
import path from "node:path";

export async function getLlama() {
    return {
        async loadModel({ modelPath }) {
            if (!fs.existsSync(modelPath))
                throw new Error("no model file");
            return {
                modelPath,
                async createContext() {
                    return { getSequence: () => ({ modelPath }), async dispose() {} };
                },
                async dispose() {},
            };
        },
    };
}

export async function createModelDownloader({ modelUri, dirPath, onProgress }) {
    return {
        async download() {
            if (modelUri.startsWith("hf:missing/"))
                throw new Error("Repository not found: " + modelUri.slice(3));
            if (modelUri.startsWith("hf:huge/"))
                onProgress?.({ totalSize: 9 * 1024 ** 3, downloadedSize: 1 });
            onProgress?.({ totalSize: 4, downloadedSize: 1 });
            onProgress?.({ totalSize: 4, downloadedSize: 4 });
            const file = path.join(dirPath, modelUri.replace(/[^A-Za-z0-9.]/g, "_") + ".gguf");
            fs.writeFileSync(file, "GGUF");
            return file;
        },
    };
}

export class LlamaChatSession {
    constructor({ contextSequence }) {
        this.sequence = contextSequence;
        this.history = "default system prompt";
    }
    setChatHistory(history) {
        this.history = history;
    }
    async prompt(text, options) {
        const { onTextChunk, signal, temperature, topP, topK, minP } = options;
        onTextChunk(JSON.stringify({ history: this.history, text, temperature, topP, topK, minP }));
        if (text === "crash")
            process.exit(1);
        if (text === "stream") {
            while (!signal.aborted) {
                onTextChunk("x");
                await new Promise((resolve) => setTimeout(resolve, 2));
            }
            fs.writeFileSync(this.sequence.modelPath + ".aborted", "");
        }
        return "";
    }
}
