// The watch over an agents' scripts in the page's own world (browser_eval in a browser cell and the
// widget-script tool in a cell's page). An agent's script is made with the mark below as its source
// name, so every piece of it, and of what it compiles, carries the mark on the stack whenever it runs,
// now or later. While code with the mark runs:
// - a password field reads as empty, and a password field's entry in a form's data is empty;
// - a request that sends anything (a POST by fetch or XMLHttpRequest, a beacon) is refused on a page
//   that has a step that pays or books, as a click on that step would be;
// - timers, frames, listeners and observers it sets up are noted, and cleared when its call ends;
//   after that, it may set up none (nor turn text into code by a timer, a script element, a
//   handler attribute or written markup, which would run without the mark).
// It is installed once per document, when the document is made (in every frame of a browser cell) or
// by the first agent call, before anything of the agent runs, and keeps the platform's own functions
// from that moment; until an agent's call has begun in the page it costs the page nothing more than
// one check. `__tarvikAgentGuard.begin(origin)` starts a call; `end()` clears what the call left and
// answers what was refused meanwhile. A frame's guard defers to the guard of its page's top document.
(function () {
  const KEY = '__tarvikAgentGuard';
  if (Object.prototype.hasOwnProperty.call(window, KEY)) return;
  const MARK = 'tarvik-agent-script';
  const ASK_ALIVE = '@ASK@-alive';
  const ASK_PAYS = '@ASK@-pays';
  const REFUSED =
    "This page has a step that pays or books, so a script may not click or submit on it. Press it with browser_pay, which asks the person to approve it — don't send them to the browser to do it.";
  const MADE_CODE = 'A script of an agent may not turn text into code in the page.';
  const LATE = "The agent's script has ended; what it left behind does not run.";

  // The platform's functions as they are now, before any agent code can change them.
  const uncurry = (f) => Function.prototype.call.bind(f);
  const ErrorType = Error;
  const EventType = Event;
  const describe = Object.getOwnPropertyDescriptor;
  const define = Object.defineProperty;
  const getPrototypeOf = Object.getPrototypeOf;
  const has = uncurry(String.prototype.includes);
  const lower = uncurry(String.prototype.toLowerCase);
  const test = uncurry(RegExp.prototype.test);
  const text = String;
  const dispatch = uncurry(EventTarget.prototype.dispatchEvent);
  const addListener = uncurry(EventTarget.prototype.addEventListener);
  const removeListener = uncurry(EventTarget.prototype.removeEventListener);
  const querySelectorAll = uncurry(Element.prototype.querySelectorAll);
  const getAttribute = uncurry(Element.prototype.getAttribute);
  const formDataSet = uncurry(FormData.prototype.set);
  const formDataHas = uncurry(FormData.prototype.has);
  const weakHas = uncurry(WeakSet.prototype.has);
  const weakAdd = uncurry(WeakSet.prototype.add);
  const pushItem = uncurry(Array.prototype.push);
  const rejected = Promise.reject.bind(Promise);
  const CODE_IN_MARKUP = /<\s*script|\son[a-z]+\s*=|javascript\s*:/i;
  // import( with room, or comments, before the bracket: a module loaded at run time.
  const LOADS_MODULE = /\bimport(\s|\/\*[\s\S]*?\*\/|\/\/[^\n]*\n)*\(/;

  // Whether code of an agent's script is on the stack. A stack that cannot be read as the platform
  // writes it counts as the agent's.
  function byAgent() {
    if (!begun()) return false; // nothing of an agent has run in this page yet
    const prepare = describe(ErrorType, 'prepareStackTrace');
    const limit = describe(ErrorType, 'stackTraceLimit');
    if ((prepare && !prepare.configurable) || !limit || !('value' in limit) || !limit.writable) return true;
    let stack = '';
    try {
      if (prepare) delete ErrorType.prepareStackTrace;
      ErrorType.stackTraceLimit = Infinity;
      stack = text(new ErrorType().stack);
    } catch (e) {
      return true;
    } finally {
      ErrorType.stackTraceLimit = limit.value;
      if (prepare) define(ErrorType, 'prepareStackTrace', prepare);
    }
    return has(stack, MARK);
  }

  let running = 0; // agent calls under way
  let started = false; // an agent call has begun in this document
  let refusal = '';
  let left = []; // { clear } of what calls set up

  // The guard of the page's top document, when this is a frame of the same origin inside it: calls
  // begin and end there, and what is set up here is noted there.
  function top() {
    try {
      const guard = window.top !== window ? window.top[KEY] : null;
      return guard && typeof guard.note === 'function' ? guard : null;
    } catch (e) {
      return null;
    }
  }
  function begun() {
    if (started) return true;
    const outer = top();
    return outer !== null && outer.begun();
  }
  function isRunning() {
    const outer = top();
    return outer !== null ? outer.running() : running > 0;
  }

  function refuse(words) {
    const outer = top();
    if (outer !== null) outer.refuse(words);
    else if (refusal === '') refusal = words;
  }

  // Password fields, with those that were password fields when something changed their type.
  const secretFields = new WeakSet();
  function isPasswordField(el) {
    if (!el || el.tagName !== 'INPUT') return false;
    if (weakHas(secretFields, el)) return true;
    return lower(text(getAttribute(el, 'type') || '')) === 'password';
  }
  function rememberSecret(el) {
    if (isPasswordField(el)) weakAdd(secretFields, el);
  }

  // Replaces the accessor `name` of `proto` by `wrap(original)` for whichever of get and set is given.
  // It stays configurable, as the platform's own is, so that a page that redefines it still can;
  // nobody gets the platform's own accessor back, every frame of the page having this one.
  function wrapAccessor(proto, name, getter, setter) {
    const original = proto && describe(proto, name);
    if (!original || !original.configurable) return;
    define(proto, name, {
      configurable: true,
      enumerable: original.enumerable,
      get: getter && original.get ? getter(original.get) : original.get,
      set: setter && original.set ? setter(original.set) : original.set,
    });
  }
  // Functions stay writable, so that a page that wraps one of them still can (its wrapper calls
  // this one).
  function wrapMethod(owner, name, wrap) {
    const original = owner && describe(owner, name);
    if (!original || typeof original.value !== 'function' || !original.configurable) return;
    define(owner, name, { configurable: true, enumerable: original.enumerable, writable: true, value: wrap(original.value) });
  }

  // Requests that send something.
  function pagePays() {
    // The tools' own world judges the page; without it nobody can say, and it counts as paying.
    if (dispatch(document, new EventType(ASK_ALIVE, { cancelable: true }))) return true;
    return !dispatch(document, new EventType(ASK_PAYS, { cancelable: true }));
  }
  function holdsSending(method) {
    const verb = lower(text(method || 'GET'));
    return verb !== 'get' && verb !== 'head' && byAgent() && pagePays();
  }
  // What an agent's code sets up: noted while its call runs, refused after.
  function note(clear) {
    if (!isRunning()) throw new TypeError(LATE);
    const outer = top();
    if (outer !== null) outer.note(clear);
    else pushItem(left, { clear: clear });
  }
  // Patches the platform's functions of `win` (this document's window, or a window of a frame of
  // the same origin inside it); all of them answer to this one guard.
  function install(win) {
    try {
      if (Object.prototype.hasOwnProperty.call(win, KEY)) return;
    } catch (e) {
      return; // a frame of another origin: nothing of this page is in reach there
    }
    const { HTMLInputElement, Element, Attr, XMLHttpRequest, Navigator, Document, HTMLElement, SVGElement, XMLHttpRequestEventTarget, WebSocket, EventSource, MessagePort, Worker, ShadowRoot, HTMLIFrameElement, HTMLAnchorElement, HTMLFormElement, HTMLAreaElement, Range, DOMParser, EventTarget, FormData } = win;
    // Reading password fields.
    for (const name of ['value', 'defaultValue']) {
      wrapAccessor(HTMLInputElement.prototype, name, (get) => function () {
        const value = uncurry(get)(this);
        return value !== '' && isPasswordField(this) && byAgent() ? '' : value;
      }, (set) => function (v) {
        return uncurry(set)(this, v);
      });
    }
    for (const name of ['getAttribute', 'getAttributeNS']) {
      wrapMethod(Element.prototype, name, (original) => function (...args) {
        const value = uncurry(original)(this, ...args);
        const attribute = lower(text(args[args.length - 1]));
        return value && attribute === 'value' && isPasswordField(this) && byAgent() ? '' : value;
      });
    }
    // Whoever changes a password field's type, it stays a password field to the agents' scripts.
    wrapAccessor(HTMLInputElement.prototype, 'type', null, (set) => function (v) {
      rememberSecret(this);
      return uncurry(set)(this, v);
    });
    for (const name of ['setAttribute', 'setAttributeNS', 'removeAttribute', 'removeAttributeNS', 'toggleAttribute', 'setAttributeNode', 'setAttributeNodeNS', 'removeAttributeNode']) {
      wrapMethod(Element.prototype, name, (original) => function (...args) {
        rememberSecret(this);
        if (byAgent()) {
          const attribute = lower(text(typeof args[0] === 'object' && args[0] ? args[0].name : args[name.endsWith('NS') ? 1 : 0]));
          const value = args[name.endsWith('NS') ? 2 : 1];
          if (attribute.slice(0, 2) === 'on' || (typeof value === 'string' && test(/^[\s\0-\x1f]*javascript\s*:/i, value)))
            throw new TypeError(MADE_CODE);
        }
        return uncurry(original)(this, ...args);
      });
    }
    wrapAccessor(Attr.prototype, 'value', null, (set) => function (v) {
      rememberSecret(this.ownerElement);
      return uncurry(set)(this, v);
    });
    // A form's data, however it is gathered (new FormData(form), a submission): password entries empty.
    addListener(win, 'formdata', (event) => {
      if (!byAgent()) return;
      for (const el of querySelectorAll(event.target, 'input')) {
        const name = getAttribute(el, 'name');
        if (name && isPasswordField(el) && formDataHas(event.formData, name)) formDataSet(event.formData, name, '');
      }
    }, true);

    // Requests that send something.
    wrapMethod(win, 'fetch', (original) => function (input, init) {
      const method = init && init.method !== undefined ? init.method : input && typeof input === 'object' ? input.method : 'GET';
      if (holdsSending(method)) {
        refuse(REFUSED);
        return rejected(new TypeError(REFUSED));
      }
      return uncurry(original)(this, input, init);
    });
    const methods = new WeakMap();
    wrapMethod(XMLHttpRequest.prototype, 'open', (original) => function (...args) {
      methods.set(this, args[0]);
      return uncurry(original)(this, ...args);
    });
    wrapMethod(XMLHttpRequest.prototype, 'send', (original) => function (...args) {
      if (holdsSending(methods.get(this))) {
        refuse(REFUSED);
        throw new TypeError(REFUSED);
      }
      return uncurry(original)(this, ...args);
    });
    wrapMethod(Navigator.prototype, 'sendBeacon', (original) => function (...args) {
      if (holdsSending('POST')) {
        refuse(REFUSED);
        return false;
      }
      return uncurry(original)(this, ...args);
    });

    // What an agent's code sets up: noted while its call runs, refused after.
    function timer(setName, clearName, codeFirst) {
      const clearIt = win[clearName];
      wrapMethod(win, setName, (original) => function (...args) {
        if (!byAgent()) return uncurry(original)(this, ...args);
        if (codeFirst && typeof args[0] !== 'function') throw new TypeError(MADE_CODE);
        if (!isRunning()) throw new TypeError(LATE);
        const id = uncurry(original)(this, ...args);
        note(() => clearIt.call(win, id));
        return id;
      });
    }
    timer('setTimeout', 'clearTimeout', true);
    timer('setInterval', 'clearInterval', true);
    timer('requestAnimationFrame', 'cancelAnimationFrame', false);
    if (typeof win.requestIdleCallback === 'function') timer('requestIdleCallback', 'cancelIdleCallback', false);
    wrapMethod(EventTarget.prototype, 'addEventListener', (original) => function (...args) {
      if (!byAgent()) return uncurry(original)(this, ...args);
      const target = this;
      note(() => removeListener(target, args[0], args[1], args[2]));
      return uncurry(original)(this, ...args);
    });
    // Handler properties (el.onclick = …): each such setter of the platform's own prototypes.
    for (const proto of [win, Document.prototype, HTMLElement.prototype, SVGElement.prototype, XMLHttpRequestEventTarget.prototype, WebSocket.prototype, EventSource.prototype, MessagePort.prototype, Worker.prototype]) {
      if (!proto) continue;
      for (const name of Object.getOwnPropertyNames(proto)) {
        if (name.slice(0, 2) !== 'on') continue;
        wrapAccessor(proto, name, null, (set) => function (v) {
          if (v && byAgent()) {
            const owner = this;
            note(() => uncurry(set)(owner, null));
          }
          return uncurry(set)(this, v);
        });
      }
    }
    for (const name of ['MutationObserver', 'ResizeObserver', 'IntersectionObserver', 'PerformanceObserver']) {
      const type = win[name];
      if (typeof type !== 'function') continue;
      const disconnect = uncurry(type.prototype.disconnect);
      wrapMethod(type.prototype, 'observe', (original) => function (...args) {
        if (!byAgent()) return uncurry(original)(this, ...args);
        const observer = this;
        note(() => disconnect(observer));
        return uncurry(original)(this, ...args);
      });
    }
    if (typeof win.MessagePort === 'function')
      wrapMethod(MessagePort.prototype, 'start', (original) => function (...args) {
        if (byAgent()) note(() => this.close());
        return uncurry(original)(this, ...args);
      });

    // Text made into code runs without the mark: refused to an agent's code.
    wrapMethod(Document.prototype, 'createElement', (original) => function (...args) {
      if (lower(text(args[0])) === 'script' && byAgent()) throw new TypeError(MADE_CODE);
      return uncurry(original)(this, ...args);
    });
    wrapMethod(Document.prototype, 'createElementNS', (original) => function (...args) {
      if (lower(text(args[1])).split(':').pop() === 'script' && byAgent()) throw new TypeError(MADE_CODE);
      return uncurry(original)(this, ...args);
    });
    for (const name of ['createAttribute', 'createAttributeNS']) {
      wrapMethod(Document.prototype, name, (original) => function (...args) {
        if (lower(text(args[args.length - 1])).slice(0, 2) === 'on' && byAgent()) throw new TypeError(MADE_CODE);
        return uncurry(original)(this, ...args);
      });
    }
    for (const name of ['write', 'writeln']) {
      wrapMethod(Document.prototype, name, (original) => function (...args) {
        if (byAgent()) throw new TypeError(MADE_CODE);
        return uncurry(original)(this, ...args);
      });
    }
    const markup = (value) => {
      if (typeof value === 'string' ? test(CODE_IN_MARKUP, value) : value !== null && value !== undefined && test(CODE_IN_MARKUP, text(value)))
        if (byAgent()) throw new TypeError(MADE_CODE);
    };
    wrapAccessor(Element.prototype, 'innerHTML', null, (set) => function (v) { markup(v); return uncurry(set)(this, v); });
    wrapAccessor(Element.prototype, 'outerHTML', null, (set) => function (v) { markup(v); return uncurry(set)(this, v); });
    if (typeof ShadowRoot === 'function')
      wrapAccessor(ShadowRoot.prototype, 'innerHTML', null, (set) => function (v) { markup(v); return uncurry(set)(this, v); });
    wrapAccessor(HTMLIFrameElement.prototype, 'srcdoc', null, (set) => function (v) { markup(v); return uncurry(set)(this, v); });
    for (const proto of [HTMLAnchorElement.prototype, HTMLIFrameElement.prototype, HTMLFormElement.prototype, HTMLAreaElement.prototype]) {
      for (const name of ['href', 'src', 'action']) {
        wrapAccessor(proto, name, null, (set) => function (v) {
          if (test(/^[\s\0-\x1f]*javascript\s*:/i, text(v)) && byAgent()) throw new TypeError(MADE_CODE);
          return uncurry(set)(this, v);
        });
      }
    }
    wrapMethod(Element.prototype, 'insertAdjacentHTML', (original) => function (...args) {
      markup(args[1]);
      return uncurry(original)(this, ...args);
    });
    wrapMethod(Range.prototype, 'createContextualFragment', (original) => function (...args) {
      markup(args[0]);
      return uncurry(original)(this, ...args);
    });
    wrapMethod(DOMParser.prototype, 'parseFromString', (original) => function (...args) {
      markup(args[0]);
      return uncurry(original)(this, ...args);
    });
    // Workers run code of their own (and send what they like); a module loaded by import() runs
    // without the mark: neither is given to an agent's code, nor text made into code that loads one.
    for (const name of ['Worker', 'SharedWorker']) {
      const type = win[name];
      if (typeof type !== 'function') continue;
      const made = new Proxy(type, {
        construct(target, args, newTarget) {
          if (byAgent()) throw new TypeError(MADE_CODE);
          return Reflect.construct(target, args, newTarget === made ? target : newTarget);
        },
      });
      wrapMethod(win, name, () => made);
    }
    const loadsModule = (code) => test(LOADS_MODULE, text(code));
    wrapMethod(win, 'eval', (original) => function (code) {
      if (typeof code === 'string' && loadsModule(code) && byAgent()) throw new TypeError(MADE_CODE);
      return original(code);
    });
    const makers = [win.Function];
    try {
      for (const kind of ['async function () {}', 'function* () {}', 'async function* () {}'])
        pushItem(makers, getPrototypeOf(win.Function('return ' + kind)()).constructor);
    } catch (e) {
      // a page that lets no text become code has no such makers to guard
    }
    for (const maker of makers) {
      const guarded = new Proxy(maker, {
        apply(target, self, args) {
          if (args.some(loadsModule) && byAgent()) throw new TypeError(MADE_CODE);
          return Reflect.apply(target, self, args);
        },
        construct(target, args, newTarget) {
          if (args.some(loadsModule) && byAgent()) throw new TypeError(MADE_CODE);
          return Reflect.construct(target, args, newTarget === guarded ? target : newTarget);
        },
      });
      try {
        define(maker.prototype, 'constructor', { value: guarded, configurable: true, writable: true, enumerable: false });
      } catch (e) {
        // a constructor this realm does not let change
      }
      if (maker === win.Function) wrapMethod(win, 'Function', () => guarded);
    }

    // The frames a script of this page can reach get the same watch, before its next step: those
    // there now, one put in (before the statement that put it in ends), one reached, and a frame's
    // next document when it has loaded.
    const adopt = (frame) => {
      try {
        const inner = frame && frame.contentWindow;
        if (inner) install(inner);
      } catch (e) {
        // a frame of another origin
      }
    };
    const adoptWithin = (node) => {
      if (!node || node.nodeType !== 1) return;
      if (test(/^(IFRAME|FRAME|OBJECT)$/, node.tagName)) adopt(node);
      for (const frame of querySelectorAll(node, 'iframe, frame, object')) adopt(frame);
    };
    addListener(win.document, 'DOMNodeInserted', (event) => adoptWithin(event.target), true);
    addListener(win, 'load', (event) => adoptWithin(event.target), true);
    for (const proto of [HTMLIFrameElement.prototype, win.HTMLFrameElement && win.HTMLFrameElement.prototype, win.HTMLObjectElement && win.HTMLObjectElement.prototype]) {
      for (const name of ['contentWindow', 'contentDocument']) {
        wrapAccessor(proto, name, (get) => function () {
          adopt(this);
          return uncurry(get)(this);
        }, null);
      }
    }
    if (win.document.documentElement) adoptWithin(win.document.documentElement);
    define(win, KEY, { value: guard, configurable: false, enumerable: false, writable: false });
  }

  const guard = {
    // Starts an agent's call in the document of `origin` (none: any); a document of another origin
    // was not allowed, and runs nothing.
    begin(origin) {
      if (byAgent()) throw new TypeError(MADE_CODE); // only the tools start and end a call
      if (typeof origin === 'string' && origin !== '' && origin !== location.origin)
        return { ok: false, error: 'The page is on another site now; ask again.' };
      started = true;
      running += 1;
      refusal = '';
      return { ok: true };
    },
    // Clears what the calls left once the last of them ended, and says what was refused.
    end() {
      if (byAgent()) throw new TypeError(MADE_CODE);
      running = Math.max(0, running - 1);
      if (running === 0) {
        const leftovers = left;
        left = [];
        for (const item of leftovers) {
          try {
            item.clear();
          } catch (e) {
            // a target that went away has nothing left to clear
          }
        }
      }
      const words = refusal;
      refusal = '';
      return { refused: words };
    },
    // For the guards of the frames inside this document.
    begun: () => started,
    running: () => running > 0,
    note: (clear) => {
      if (running > 0 && typeof clear === 'function') pushItem(left, { clear: clear });
    },
    refuse: (words) => {
      if (refusal === '' && typeof words === 'string') refusal = words;
    },
  };
  Object.freeze(guard);
  install(window);
})();
