// The on-device model's worker: one process per run of the application, started by it with
//   node sidecar.mjs --runtime <folder with node_modules> --models <models folder> [--threads N]
// It speaks JSON lines on stdin/stdout. Requests:
//   {"type":"load","id":N,"source":"hf:owner/repo:quant" | "<absolute .gguf path>"}
//       → {"type":"progress","id":N,"progress":0..1}* then {"type":"ready","id":N,"model":M}
//   {"type":"generate","id":N,"model":M,"messages":[{"role","content"}...],
//    "temperature":T,"topP":P,"topK":K,"minP":Q}
//       → {"type":"chunk","id":N,"text":"..."}* then {"type":"done","id":N}
//   {"type":"cancel","id":N}      ends a running generation (its "done" follows)
//   {"type":"unload","model":M}   lets a loaded model go
// Any failure of a request is {"type":"error","id":N,"message":"..."}. Files are downloaded into
// and loaded from the models folder only. Nothing of a prompt or an answer is written anywhere else.
import { createRequire } from "node:module";
import { createInterface } from "node:readline";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

function option(name) {
    const i = process.argv.indexOf(name);
    return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : undefined;
}

const runtimeFolder = option("--runtime");
const modelsFolder = option("--models");
const threads = Number(option("--threads") ?? 0) || undefined;

function send(message) {
    process.stdout.write(JSON.stringify(message) + "\n");
}

function describe(error) {
    if (error instanceof Error && error.message)
        return error.message;
    return String(error);
}

if (!runtimeFolder || !modelsFolder) {
    send({ type: "fatal", message: "sidecar needs --runtime and --models" });
    process.exit(2);
}
fs.mkdirSync(modelsFolder, { recursive: true, mode: 0o700 });
const modelsRoot = fs.realpathSync(modelsFolder);

let runtime;
try {
    const require = createRequire(path.join(path.resolve(runtimeFolder), "package.json"));
    runtime = await import(pathToFileURL(require.resolve("node-llama-cpp")).href);
} catch (error) {
    send({ type: "fatal", message: "The model runtime is not installed: " + describe(error) });
    process.exit(3);
}

let llamaPromise;
function llama() {
    llamaPromise ??= runtime.getLlama({ gpu: false, build: "never", progressLogs: false, logLevel: "error" });
    return llamaPromise;
}

// A file inside the models folder, or an error.
function confined(file) {
    const real = fs.realpathSync(file);
    const relative = path.relative(modelsRoot, real);
    if (relative === "" || relative.startsWith("..") || path.isAbsolute(relative))
        throw new Error("Model files must lie in the application's models folder");
    return real;
}

const MAX_MODEL_BYTES = 8 * 1024 ** 3;
const models = new Map(); // model number → {model}
const generations = new Map(); // request id → AbortController
let nextModel = 1;

async function load(request) {
    const source = String(request.source ?? "");
    let file;
    if (source.startsWith("hf:")) {
        if (source.includes(".."))
            throw new Error("Invalid model source");
        // A bound on what one model may bring down: none of the offered models comes near it.
        let tooLarge = false;
        let downloader = null;
        const over = (bytes) => typeof bytes === "number" && bytes > MAX_MODEL_BYTES;
        downloader = await runtime.createModelDownloader({
            modelUri: source,
            dirPath: modelsRoot,
            showCliProgress: false,
            skipExisting: true,
            deleteTempFileOnCancel: true,
            onProgress: ({ totalSize, downloadedSize }) => {
                if (over(totalSize) || over(downloadedSize)) {
                    if (!tooLarge)
                        downloader?.cancel?.();
                    tooLarge = true;
                    return;
                }
                if (totalSize > 0)
                    send({ type: "progress", id: request.id, progress: Math.min(1, downloadedSize / totalSize) });
            },
        });
        if (over(downloader.totalSize))
            tooLarge = true;
        if (!tooLarge)
            file = await downloader.download().catch((error) => {
                if (!tooLarge)
                    throw error;
            });
        if (tooLarge) {
            if (file)
                fs.rmSync(file, { force: true });
            throw new Error("The model is larger than the " + MAX_MODEL_BYTES / 1024 ** 3 + " GB this program downloads");
        }
    } else if (path.isAbsolute(source)) {
        file = source;
    } else {
        throw new Error("Invalid model source");
    }
    const modelPath = confined(file);
    const model = await (await llama()).loadModel({ modelPath });
    const number = nextModel++;
    models.set(number, { model });
    send({ type: "ready", id: request.id, model: number });
}

async function generate(request) {
    const entry = models.get(request.model);
    if (!entry)
        throw new Error("The model is not loaded");
    const controller = new AbortController();
    generations.set(request.id, controller);
    const context = await entry.model.createContext({ threads });
    try {
        const session = new runtime.LlamaChatSession({ contextSequence: context.getSequence() });
        const messages = Array.isArray(request.messages) ? request.messages : [];
        const system = messages.filter((m) => m.role === "system").map((m) => String(m.content));
        const user = messages.filter((m) => m.role === "user").map((m) => String(m.content)).join("\n\n");
        // Only the messages given: no system prompt of the runtime's own.
        session.setChatHistory(system.length > 0 ? [{ type: "system", text: system.join("\n\n") }] : []);
        if (!controller.signal.aborted) {
            await session.prompt(user, {
                temperature: request.temperature,
                topP: request.topP,
                topK: request.topK,
                minP: request.minP,
                signal: controller.signal,
                stopOnAbortSignal: true,
                onTextChunk: (text) => {
                    if (!controller.signal.aborted && text.length > 0)
                        send({ type: "chunk", id: request.id, text });
                },
            });
        }
        send({ type: "done", id: request.id });
    } finally {
        generations.delete(request.id);
        await context.dispose();
    }
}

async function handle(request) {
    try {
        switch (request.type) {
        case "load":
            await load(request);
            break;
        case "generate":
            await generate(request);
            break;
        case "cancel":
            generations.get(request.id)?.abort();
            break;
        case "unload": {
            const entry = models.get(request.model);
            models.delete(request.model);
            await entry?.model.dispose();
            break;
        }
        default:
            throw new Error("Unknown request");
        }
    } catch (error) {
        if (request.id !== undefined)
            send({ type: "error", id: request.id, message: describe(error) });
    }
}

const input = createInterface({ input: process.stdin });
input.on("line", (line) => {
    let request;
    try {
        request = JSON.parse(line);
    } catch {
        return;
    }
    if (request && typeof request === "object")
        handle(request);
});
input.on("close", () => process.exit(0));
send({ type: "hello" });
