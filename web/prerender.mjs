// Writes the window's start into the page at build time, so that the
// browser paints it before any script runs: kelvane.js itself builds the
// window here, from the site's own core.js and core.wasm, on a small
// stand-in for the browser's document, and the window it builds becomes
// the page's Form1, with early.js after it; the style sheet is written in
// too, so that nothing but the page itself stands before the first paint. In the browser kelvane.js then
// binds to that window instead of making a new one: Form1's data-order
// lists its elements in the order kelvane.js makes them.
//
//   node prerender.mjs SITE-DIR TEMPLATE EARLY-JS CSS OUT
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const [site, template, early, css, out] = process.argv.slice(2);

const VOID = new Set(['input', 'br', 'img', 'meta', 'link']);
const BOOLEAN = {hidden: 'hidden', disabled: 'disabled'};
const REFLECTED = {id: 'id', htmlFor: 'for', title: 'title'};
const created = [];

class Text {
  constructor(data) {
    this.data = String(data);
  }
}

// A node taken out of the tree it is in, if any.
function detach(node) {
  if (node.parent) node.parent.childNodes.splice(node.parent.childNodes.indexOf(node), 1);
  node.parent = null;
}

class Element {
  constructor(tag) {
    this.localName = tag;
    this.attributes = new Map();
    this.childNodes = [];
    this.parent = null;
    this.style = {};
    this.dataset = {};
    this.classList = {
      add: (...names) => this.setAttribute('class', [...new Set([...this.classNames(), ...names])].join(' ')),
      remove: (...names) => this.setAttribute('class', this.classNames().filter((c) => !names.includes(c)).join(' ')),
      toggle: (name, on = !this.classNames().includes(name)) =>
        (on ? this.classList.add(name) : this.classList.remove(name)),
      contains: (name) => this.classNames().includes(name),
    };
    created.push(this);
  }
  classNames() {
    return (this.attributes.get('class') ?? '').split(' ').filter(Boolean);
  }
  setAttribute(name, value) {
    this.attributes.set(name, String(value));
  }
  getAttribute(name) {
    return this.attributes.get(name) ?? null;
  }
  removeAttribute(name) {
    this.attributes.delete(name);
  }
  hasAttribute(name) {
    return this.attributes.has(name);
  }
  get textContent() {
    return this.childNodes.map((n) => (n instanceof Text ? n.data : n.textContent)).join('');
  }
  set textContent(text) {
    this.childNodes = text === '' ? [] : [new Text(text)];
  }
  get firstChild() {
    return this.childNodes[0] ?? null;
  }
  append(...nodes) {
    for (const node of nodes) {
      const child = typeof node === 'string' ? new Text(node) : node;
      detach(child);
      child.parent = this;
      this.childNodes.push(child);
    }
  }
  *descendants() {
    for (const child of this.childNodes) {
      if (child instanceof Element) {
        yield child;
        yield* child.descendants();
      }
    }
  }
  contains(node) {
    for (let n = node; n; n = n.parent) if (n === this) return true;
    return false;
  }
  matches(selector) {
    const id = selector.match(/^\[id="(.*)"\]$/);
    if (id) return this.id === id[1];
    const [tag, ...classes] = selector.split('.');
    return (!tag || tag === this.localName) && classes.every((c) => this.classNames().includes(c));
  }
  querySelectorAll(selector) {
    return [...this.descendants()].filter((e) => e.matches(selector));
  }
  querySelector(selector) {
    return this.querySelectorAll(selector)[0] ?? null;
  }
  addEventListener() {}
  removeEventListener() {}
  focus() {}
  getBoundingClientRect() {
    return {left: 0, top: 0, right: 0, bottom: 0, width: 0, height: 0, x: 0, y: 0};
  }
  getContext() {
    return {font: '', measureText: () => ({width: 0})};
  }
}
for (const [property, attribute] of Object.entries(BOOLEAN)) {
  Object.defineProperty(Element.prototype, property, {
    get() {
      return this.hasAttribute(attribute);
    },
    set(on) {
      if (on) this.setAttribute(attribute, ''); else this.removeAttribute(attribute);
    },
  });
}
for (const [property, attribute] of Object.entries(REFLECTED)) {
  Object.defineProperty(Element.prototype, property, {
    get() {
      return this.getAttribute(attribute) ?? '';
    },
    set(value) {
      this.setAttribute(attribute, value);
    },
  });
}

const escape = (text, quote) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, quote ? '&quot;' : '"');
const kebab = (name) => name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);

function html(node) {
  if (node instanceof Text) return escape(node.data, false);
  const attributes = new Map(node.attributes);
  const style = Object.entries(node.style).filter(([, v]) => v !== '' && v !== undefined)
    .map(([k, v]) => `${kebab(k)}: ${v}`).join('; ');
  if (style) attributes.set('style', style);
  for (const [k, v] of Object.entries(node.dataset)) attributes.set(`data-${kebab(k)}`, v);
  const open = `<${node.localName}${[...attributes].map(([k, v]) => (v === '' && k in {hidden: 1, disabled: 1}
    ? ` ${k}` : ` ${k}="${escape(v, true)}"`)).join('')}>`;
  if (VOID.has(node.localName)) return open;
  return open + node.childNodes.map(html).join('') + `</${node.localName}>`;
}

// The page's elements that kelvane.js looks up rather than makes.
const page = new Element('body');
for (const id of ['Form1', 'failure', 'box', 'box-title', 'box-text', 'box-ok']) {
  const e = new Element(id === 'box' ? 'dialog' : 'div');
  e.id = id;
  page.append(e);
}
const form = page.querySelector('[id="Form1"]');
form.hidden = true;
created.length = 0;

const noMedia = {matches: false, addEventListener() {}, removeEventListener() {}};
Object.assign(globalThis, {
  window: globalThis,
  document: {
    title: '',
    body: page,
    activeElement: page,
    documentElement: {clientWidth: 0, clientHeight: 0, classList: new Element('html').classList, style: {}},
    createElement: (tag) => new Element(tag),
    getElementById: (id) => page.querySelector(`[id="${id}"]`),
    addEventListener() {},
  },
  matchMedia: () => noMedia,
  addEventListener() {},
  requestAnimationFrame() {},
  ResizeObserver: class {
    observe() {}
  },
  getSelection: () => null,
  Node: {ELEMENT_NODE: 1},
  kelvaneEarly: {fit() {}, takePending: () => []},
  // core.js asks for core.wasm by its address next to it.
  fetch: async (url) =>
    new Response(fs.readFileSync(fileURLToPath(url)), {headers: {'Content-Type': 'application/wasm'}}),
});
Object.defineProperty(globalThis, 'navigator', {value: {}, configurable: true});

// kelvane.js and what it imports, as ES modules, from the site itself.
const work = fs.mkdtempSync(path.join(path.dirname(path.resolve(out)), '.prerender-'));
try {
  for (const file of fs.readdirSync(site)) {
    if (/\.(js|wasm)$/.test(file) && file !== 'sw.js') fs.copyFileSync(path.join(site, file), path.join(work, file));
  }
  fs.writeFileSync(path.join(work, 'package.json'), '{"type": "module"}\n');
  await import(pathToFileURL(path.join(work, 'kelvane.js')).href);
} finally {
  fs.rmSync(work, {recursive: true, force: true});
}
if (form.hidden || !form.firstChild) throw new Error('prerender: kelvane.js built no window');

// Only the start is written in, the window with its first panel: the
// hidden panels, which kelvane.js makes last, it makes anew in the browser.
// None of them can be shown before it runs.
for (const panel of form.querySelectorAll('fieldset.panel')) if (panel.hidden) detach(panel);
const order = [...form.descendants()];
form.dataset.order = created.filter((e) => form.contains(e) && e !== form).map((e) => order.indexOf(e)).join(' ');
let text = fs.readFileSync(template, 'utf8');
const placeholder = '<div id="Form1" hidden></div>';
if (!text.includes(placeholder)) throw new Error(`prerender: no ${placeholder} in ${template}`);
text = text.replace(placeholder, () => `${html(form)}\n<script>\n${fs.readFileSync(early, 'utf8')}</script>`)
  .replace(/<title>[^<]*<\/title>/, () => `<title>${escape(globalThis.document.title, false)}</title>`);
const sheet = '<link rel="stylesheet" href="kelvane.css">';
if (!text.includes(sheet)) throw new Error(`prerender: no ${sheet} in ${template}`);
text = text.replace(sheet, () => `<style>\n${fs.readFileSync(css, 'utf8')}</style>`);
fs.writeFileSync(`${out}.new`, text);
fs.renameSync(`${out}.new`, out);
