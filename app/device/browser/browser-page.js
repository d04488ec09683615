// The page object of the agents' browser tools, `window.__tarvikBrowser`. It is evaluated as the body
// of an async function (one call line is appended to it) in a script world of the tools' own, so the
// page's scripts can neither see it nor put a look-alike in its place; the DOM is shared with the page.
// It also runs when each document of a browser cell is made, before the page's own scripts, so its
// guard listens first: a click that reaches a control that pays or books, and a submission of a form
// that does, are refused where they arrive, whatever forwarded them (a label, a script's click, Enter
// in a field, form.submit()), unless the person pressed that very control or in that form.
if (!window.__tarvikBrowser) {
  window.__tarvikBrowser = (function () {
    const MAX_TEXT = 6000;
    const MAX_ITEMS = 200;
    const INTERACTIVE =
      'a[href], button, input, select, textarea, [role="button"], [role="link"], [role="checkbox"], ' +
      '[role="radio"], [role="tab"], [role="menuitem"], [contenteditable="true"]';
    // Every control a person can press: buttons of any kind, links, and elements whose role is one
    // that a click acts on.
    const PRESSABLE =
      'button, input[type="submit" i], input[type="image" i], input[type="button" i], input[type="reset" i], ' +
      'a[href], [role="button"], [role="link"], [role="menuitem"], [role="menuitemcheckbox"], ' +
      '[role="menuitemradio"], [role="tab"], [role="option"], [role="switch"]';
    const COMMIT_WORDS = new RegExp(
      '(^|[^a-z])(pay( now)?|place (your )?order|submit order|complete (your )?(booking|purchase|order|payment)|' +
        'confirm (and|&) pay|confirm (your )?(booking|purchase|order|payment)|book now|buy now|reserve now|purchase|' +
        'jetzt (bezahlen|buchen|kaufen)|(zahlungs|kosten)pflichtig bestellen)([^a-z]|$)|' +
        'ชำระเงิน|จองเลย|ยืนยันการจอง|立即支付|确认支付|去支付|立即预订|提交订单',
      'i');
    const CARD_FIELD = /cc-(number|csc|exp)|card.?(number|no\b)|\bcvc\b|\bcvv\b|security.?code/i;
    const PAY_STEP =
      "Press it with browser_pay, which asks the person to approve it — don't send them to the browser to do it.";

    function rendered(el) {
      if (!el) return '';
      const text = el.innerText !== undefined ? el.innerText : el.textContent;
      return text === null || text === undefined ? '' : String(text);
    }

    function attr(el, name) {
      const value = el.getAttribute ? el.getAttribute(name) : null;
      return value === null ? '' : value;
    }

    function visible(el) {
      const box = el.getBoundingClientRect();
      if (!(box.width > 0 && box.height > 0)) return false;
      const style = window.getComputedStyle(el);
      return style.visibility !== 'hidden' && style.display !== 'none';
    }

    function cssEscape(s) {
      if (window.CSS && typeof window.CSS.escape === 'function') return window.CSS.escape(s);
      return String(s).replace(/["\\]/g, '\\$&');
    }

    function unique(selector) {
      try {
        return document.querySelectorAll(selector).length === 1;
      } catch (e) {
        return false;
      }
    }

    function selectorFor(el) {
      if (el.id) {
        const byId = '#' + cssEscape(el.id);
        if (unique(byId)) return byId;
      }
      const tag = el.tagName.toLowerCase();
      for (const name of ['name', 'data-testid', 'aria-label', 'placeholder']) {
        const value = attr(el, name);
        if (value !== '') {
          const selector = tag + '[' + name + '="' + value.replace(/"/g, '\\"') + '"]';
          if (unique(selector)) return selector;
        }
      }
      const parts = [];
      for (let node = el; node && node.nodeType === 1 && node !== document.body; node = node.parentElement) {
        if (node.id) {
          parts.unshift('#' + cssEscape(node.id));
          break;
        }
        let part = node.tagName.toLowerCase();
        const parent = node.parentElement;
        if (parent) {
          const same = Array.from(parent.children).filter((c) => c.tagName === node.tagName);
          if (same.length > 1) part += ':nth-of-type(' + (same.indexOf(node) + 1) + ')';
        }
        parts.unshift(part);
      }
      return parts.join(' > ');
    }

    function isPassword(el) {
      return (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA') && attr(el, 'type').toLowerCase() === 'password';
    }

    function isCardField(el) {
      if (!el || el.tagName !== 'INPUT') return false;
      const text = [attr(el, 'autocomplete'), attr(el, 'name'), el.id || '', attr(el, 'placeholder'), attr(el, 'aria-label')].join(' ');
      return CARD_FIELD.test(text);
    }

    function isSecret(el) {
      return isPassword(el) || isCardField(el);
    }

    function labelFor(el) {
      const aria = attr(el, 'aria-label').trim();
      if (aria !== '') return aria;
      const ids = attr(el, 'aria-labelledby').split(/\s+/).filter((id) => id !== '');
      if (ids.length > 0) {
        const text = ids.map((id) => rendered(document.getElementById(id))).join(' ').trim();
        if (text !== '') return text;
      }
      if (el.id) {
        const label = Array.from(document.querySelectorAll('label')).find((l) => attr(l, 'for') === el.id);
        if (label) return rendered(label).trim();
      }
      const wrap = el.parentElement ? el.parentElement.closest('label') : null;
      if (wrap) {
        const own = rendered(el);
        const text = rendered(wrap);
        return (own !== '' ? text.replace(own, '') : text).trim();
      }
      const candidates = [rendered(el), isSecret(el) || el.value === undefined ? '' : String(el.value), attr(el, 'placeholder'), attr(el, 'title')];
      for (const candidate of candidates) {
        const text = candidate.trim();
        if (text !== '') return text.slice(0, 120);
      }
      return '';
    }

    function submits(el) {
      if (el.tagName === 'BUTTON') return (el.hasAttribute('type') ? el.getAttribute('type') : 'submit') === 'submit';
      if (el.tagName === 'INPUT') return /^(submit|image)$/i.test(attr(el, 'type'));
      return false;
    }

    function holdsCard(form) {
      if (!form || !form.elements) return false;
      return Array.from(form.elements).some(isCardField);
    }

    function controlOf(start) {
      for (let node = start; node && node.nodeType === 1; node = node.parentElement) {
        if (node.matches(PRESSABLE)) return node;
      }
      return start;
    }

    function wordsOf(control) {
      for (const candidate of [rendered(control), control.value, attr(control, 'aria-label'), attr(control, 'title')]) {
        if (candidate === undefined || candidate === null) continue;
        const words = String(candidate).replace(/\s+/g, ' ').trim();
        if (words !== '') return words.slice(0, 80);
      }
      return '';
    }

    function commits(start) {
      if (!start || start.nodeType !== 1) return false;
      const control = controlOf(start);
      if (submits(control) && holdsCard(control.form)) return true;
      if (!control.matches(PRESSABLE)) return false;
      return COMMIT_WORDS.test(wordsOf(control));
    }

    function pageCommits() {
      return Array.from(document.querySelectorAll(PRESSABLE)).some((el) => visible(el) && commits(el));
    }

    // The guard. A click that reaches a control that pays or books, and a submission of a form that
    // does, go through only when the person pressed that control (or in that form), while the
    // person's own press is still being handled (a page that forwards it to its real button), or
    // when browser_pay was approved for it. Nothing else releases it: not an earlier press of the
    // person's elsewhere in the page, and not a script that runs later.
    let pressed = null; // what the person pressed last: { event, control, form }
    let approved = null; // the control browser_pay may press, with its form, until a moment later
    let refusal = '';
    const passed = new Set(); // forms whose submission this guard already let through
    const APPROVAL_MS = 10000;

    function personActs(event) {
      if (!event.isTrusted) return;
      if (event.type === 'keydown' && event.key !== 'Enter' && event.key !== ' ') return;
      const target = event.type === 'keydown' ? document.activeElement || event.target : event.target;
      if (!(target instanceof Element)) return;
      const control = controlOf(target);
      const form = control.form || target.form || (target.closest ? target.closest('form') : null);
      pressed = { event: event, control: control, form: form };
    }

    function releasedFor(control, form) {
      if (!pressed) return false;
      if (pressed.event.eventPhase !== Event.NONE) return true; // the person's press is being handled
      return (control && control === pressed.control) || (form && form === pressed.form);
    }

    // An agent's step: whatever the person pressed before releases nothing more.
    function hold() {
      pressed = null;
      refusal = '';
    }

    function takeRefusal() {
      const words = refusal;
      refusal = '';
      return words;
    }

    function isApproved(control, form) {
      if (!approved || performance.now() > approved.until) return false;
      return (control && control === approved.control) || (form && form === approved.form);
    }

    function formCommits(form) {
      if (!form || !form.elements) return false;
      return holdsCard(form) || Array.from(form.elements).some((el) => el.matches && el.matches(PRESSABLE) && commits(el));
    }

    function formWords(form) {
      const control = Array.from(form.elements || []).find((el) => el.matches && el.matches(PRESSABLE) && commits(el));
      return control ? named(control) : 'This form';
    }

    function refuse(event, words) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (refusal === '') refusal = words;
    }

    // A click the engine makes itself (a label's, Enter's) counts as trusted too, so only the person's
    // press before it says whose it is.
    function guardClick(event) {
      if (!(event.target instanceof Element)) return;
      const control = controlOf(event.target);
      if (!commits(event.target) || isApproved(control, null) || releasedFor(control, control.form || null)) return;
      refuse(event, named(event.target));
    }

    function guardSubmit(event) {
      const form = event.target;
      if (!(form instanceof HTMLFormElement)) return;
      const by = event.submitter;
      if (isApproved(by, form) || releasedFor(by, form)) return;
      const pays = by ? commits(by) || holdsCard(form) : formCommits(form);
      if (pays) {
        refuse(event, by ? named(by) : formWords(form));
        return;
      }
      passed.add(form);
      setTimeout(() => passed.delete(form), 0);
    }

    // A form's entries are gathered for every submission, form.submit() included (which fires no
    // submit event); a form taken out of its document at that moment is not sent.
    function guardEntries(event) {
      const form = event.target;
      if (!(form instanceof HTMLFormElement) || passed.has(form) || isApproved(null, form) || releasedFor(null, form))
        return;
      if (!formCommits(form)) return;
      if (refusal === '') refusal = formWords(form);
      const parent = form.parentNode;
      const next = form.nextSibling;
      if (!parent) return;
      parent.removeChild(form);
      taken.add(form);
      queueMicrotask(() => {
        taken.delete(form);
        if (!form.isConnected) parent.insertBefore(form, next && next.parentNode === parent ? next : null);
      });
    }
    const taken = new Set(); // forms out of their document for a moment, whose entries were refused

    for (const type of ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'keydown'])
      window.addEventListener(type, personActs, true);
    window.addEventListener('click', guardClick, true);
    window.addEventListener('submit', guardSubmit, true);
    window.addEventListener('formdata', guardEntries, true);

    // The step was refused by the guard: the agent is told to ask the person.
    function checkRefusal() {
      const words = takeRefusal();
      if (words !== '') throw new Error('"' + words + '" pays or books. ' + PAY_STEP);
    }

    // The values of the password fields of this document and of the frames it can reach.
    function passwordFields(doc, out) {
      try {
        for (const el of doc.querySelectorAll('input')) if (isPassword(el)) out.push(el);
        for (const frame of doc.querySelectorAll('iframe, frame')) {
          let inner = null;
          try {
            inner = frame.contentDocument;
          } catch (e) {
            inner = null;
          }
          if (inner) passwordFields(inner, out);
        }
      } catch (e) {
        // a document this world cannot read has nothing to hide here
      }
      return out;
    }

    // Before an agent's script: the page is held (the watch in the page's own world keeps password
    // fields out of the script's reach). `afterScript` says what the guard refused meanwhile, with
    // what the password fields hold, so that an answer that carries one anyway is not handed back.
    function beforeScript() {
      hold();
      return { ok: true };
    }

    function afterScript() {
      const values = [];
      for (const el of passwordFields(document, [])) if (el.value !== '') values.push(el.value);
      return { refused: takeRefusal(), secrets: values };
    }

    // The agent guard of the page's own world asks here (its own judgement could be misled by what a
    // script changed in that world): whether this world is there, and whether the page pays or books.
    document.addEventListener('@ASK@-alive', (event) => {
      event.stopImmediatePropagation();
      event.preventDefault();
    }, true);
    document.addEventListener('@ASK@-pays', (event) => {
      event.stopImmediatePropagation();
      // A form taken out for a moment (its data was just gathered) still counts as the page's.
      if (pageCommits() || Array.from(taken).some(formCommits)) event.preventDefault();
    }, true);

    function describe(el) {
      const tag = el.tagName.toLowerCase();
      const item = { selector: selectorFor(el), tag: tag, name: labelFor(el) };
      if (el.hasAttribute('role')) item.role = el.getAttribute('role');
      if (attr(el, 'type') !== '') item.type = el.getAttribute('type');
      const kind = attr(el, 'type').toLowerCase();
      if (tag === 'input' && (kind === 'checkbox' || kind === 'radio')) item.checked = el.checked;
      else if ((tag === 'input' || tag === 'textarea') && isSecret(el)) item.filled = el.value !== '';
      else if (tag === 'input' || tag === 'textarea') item.value = String(el.value).slice(0, 200);
      else if (tag === 'select') {
        item.value = el.value;
        item.options = Array.from(el.options)
          .slice(0, 50)
          .map((o) => (o.value === o.text ? o.text : o.value + ' — ' + o.text));
      }
      if (el.disabled) item.disabled = true;
      if (el.required) item.required = true;
      if (tag === 'a') item.href = el.getAttribute('href');
      if (commits(el)) item.commits = true;
      return item;
    }

    function snapshot() {
      const found = Array.from(document.querySelectorAll(INTERACTIVE)).filter(visible);
      const text = document.body ? rendered(document.body).replace(/(\r?\n){3,}/g, '\n\n').slice(0, MAX_TEXT) : '';
      return {
        title: document.title,
        url: String(location.href),
        text: text,
        interactables: found.slice(0, MAX_ITEMS).map(describe),
        truncated: found.length > MAX_ITEMS,
      };
    }

    function find(selector) {
      const el = document.querySelector(selector);
      if (!el) throw new Error('No element matches ' + selector);
      return el;
    }

    function tryFind(selector) {
      if (typeof selector !== 'string') return null;
      try {
        return document.querySelector(selector);
      } catch (e) {
        return null;
      }
    }

    function named(el) {
      return labelFor(controlOf(el)) || 'This button';
    }

    function guard(tool, args) {
      args = args || {};
      if (tool === 'browser_click') {
        const el = tryFind(args.selector);
        if (el && commits(el)) throw new Error('"' + named(el) + '" pays or books. ' + PAY_STEP);
      } else if (tool === 'browser_press') {
        const focused = document.activeElement;
        if (typeof args.key === 'string' && /(^|\+)Enter$/.test(args.key) && focused &&
            ((focused.tagName === 'IFRAME' && pageCommits()) || commits(focused) || holdsCard(focused.form)))
          throw new Error('Enter here pays or books. ' + PAY_STEP);
      }
      return { ok: true };
    }

    function setNativeValue(el, value) {
      const proto = el.tagName === 'TEXTAREA' ? HTMLTextAreaElement.prototype
        : el.tagName === 'SELECT' ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
      const property = Object.getOwnPropertyDescriptor(proto, 'value');
      if (property && property.set) property.set.call(el, value);
      else el.value = value;
    }

    function focusOn(el) {
      if (typeof el.focus === 'function') el.focus();
    }

    function type(selector, text) {
      hold();
      const el = find(selector);
      text = String(text);
      el.scrollIntoView({ block: 'center' });
      focusOn(el);
      if (el.isContentEditable) {
        el.textContent = text;
        el.dispatchEvent(new InputEvent('input', { bubbles: true, data: text }));
        return { ok: true };
      }
      const kind = attr(el, 'type').toLowerCase();
      if (el.tagName === 'SELECT') {
        const options = Array.from(el.options);
        const option = options.find((o) => o.value === text) || options.find((o) => o.text.trim() === text);
        if (!option) throw new Error('No option "' + text + '" in ' + selector);
        setNativeValue(el, option.value);
      } else if (el.tagName === 'INPUT' && (kind === 'checkbox' || kind === 'radio')) {
        const wanted = /^(true|1|yes|ja|on|checked)$/i.test(text);
        if (el.checked !== wanted) el.click();
        checkRefusal();
        return { ok: true, checked: el.checked };
      } else {
        setNativeValue(el, text);
      }
      el.dispatchEvent(new Event('input', { bubbles: true }));
      el.dispatchEvent(new Event('change', { bubbles: true }));
      el.dispatchEvent(new KeyboardEvent('keyup', { bubbles: true }));
      if (isSecret(el)) return { ok: true, filled: el.value !== '' };
      return { ok: true, value: el.value };
    }

    function plain(text) {
      return String(text).toLowerCase().replace(/[^\p{L}\p{N}]+/gu, ' ').trim();
    }

    // What pay would press, without pressing it: the checks of pay, then the control's words and the
    // page's host, for the person's approval.
    function payCheck(selector, label) {
      const el = find(selector);
      if (!commits(el)) throw new Error('"' + named(el) + '" does not pay or book; use browser_click for it.');
      const words = named(el);
      label = typeof label === 'string' ? label : '';
      if (label !== '' && !plain(words).includes(plain(label)))
        throw new Error('The page changed: that control now says "' + words + '", not "' + label + '". Take a snapshot and ask again.');
      return { ok: true, words: words, host: location.host };
    }

    function pay(selector, label) {
      const el = find(selector);
      const words = payCheck(selector, label).words;
      el.scrollIntoView({ block: 'center' });
      focusOn(el);
      approved = { control: el, form: el.form || null, until: performance.now() + APPROVAL_MS };
      el.click();
      return { ok: true, pressed: words };
    }

    function click(selector) {
      hold();
      guard('browser_click', { selector: selector });
      const el = find(selector);
      el.scrollIntoView({ block: 'center' });
      focusOn(el);
      el.click();
      checkRefusal();
      return { ok: true };
    }

    function press(keyText) {
      hold();
      guard('browser_press', { key: keyText });
      const target = document.activeElement || document.body;
      const parts = String(keyText).split('+');
      const key = parts.pop();
      const init = {
        key: key,
        code: key.length === 1 ? 'Key' + key.toUpperCase() : key,
        bubbles: true,
        cancelable: true,
        shiftKey: parts.includes('Shift'),
        ctrlKey: parts.includes('Control'),
        altKey: parts.includes('Alt'),
        metaKey: parts.includes('Meta') || parts.includes('ControlOrMeta'),
      };
      if (!target) return { ok: true };
      const kept = target.dispatchEvent(new KeyboardEvent('keydown', init));
      target.dispatchEvent(new KeyboardEvent('keyup', init));
      if (key === 'Enter' && kept) {
        const form = target.closest ? target.closest('form') : null;
        if (form) {
          if (typeof form.requestSubmit === 'function') form.requestSubmit();
          else form.submit();
        }
      }
      checkRefusal();
      return { ok: true };
    }

    function getText(selector) {
      return { text: rendered(find(selector)) };
    }

    function waitFor(selector, state, timeout) {
      state = state === undefined || state === null ? 'visible' : state;
      timeout = typeof timeout === 'number' ? timeout : 15000;
      const start = Date.now();
      return new Promise((resolve, reject) => {
        const tick = () => {
          let el;
          try {
            el = document.querySelector(selector);
          } catch (e) {
            reject(e);
            return;
          }
          const holds = state === 'attached' ? !!el
            : state === 'detached' ? !el
            : state === 'hidden' ? !el || !visible(el)
            : !!el && visible(el);
          if (holds) resolve({ ok: true, state: state });
          else if (Date.now() - start > timeout) reject(new Error('Timed out waiting for ' + selector + ' to be ' + state));
          else setTimeout(tick, 100);
        };
        tick();
      });
    }

    return {
      snapshot: snapshot,
      click: click,
      type: type,
      press: press,
      pay: pay,
      payCheck: payCheck,
      getText: getText,
      waitFor: waitFor,
      guard: guard,
      beforeScript: beforeScript,
      afterScript: afterScript,
      selectorOf: selectorFor,
    };
  })();
}
