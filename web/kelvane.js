// Binds the window Form1, which the build writes into the page from the
// tables (page.cpp), to the core module, and runs every calculation in that
// module: the page writes no caption, message, unit or position of its
// own, only how the desktop window behaves.
import {followPointer, touching} from './touch.js';

// The page is painted before this script runs, and may be tapped and typed
// in already (early.js): between its steps it lets the browser take that
// input first.
const letInputIn = () => globalThis.scheduler?.yield?.() ?? new Promise((resolve) => setTimeout(resolve));

// Without WebAssembly, or without core.wasm, nothing can be calculated:
// the page says so in its own words, which the build wrote beside the
// notice's place in the page (and early.js put in the form), as the
// module's texts are out of reach; and the window it shows takes no input.
let core;
try {
  const [{default: createCore}, compiled] = await Promise.all([import('./core.js'), window.kelvaneCore]);
  if (!compiled) throw new Error('no WebAssembly');
  core = await new Promise((resolve, reject) => {
    createCore({instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then(receive, reject);
      return {};
    }}).then(resolve, reject);
  });
} catch (error) {
  const failure = document.getElementById('failure');
  failure.textContent = typeof WebAssembly === 'object' ? failure.dataset.moduleMissing : failure.dataset.noWebAssembly;
  failure.hidden = false;
  document.getElementById('Form1').inert = true;
  throw error;
}
await letInputIn();

function utf8(text) {
  const length = core.lengthBytesUTF8(text);
  const pointer = core._malloc(length + 1);
  core.stringToUTF8(text, pointer, length + 1);
  return [pointer, length];
}

// The form of Chinese the page shows, as its head chose it (form.js): the
// module answers in it. Kept for the page's life.
const [chosenForm] = utf8(document.documentElement.lang);
const layout = JSON.parse(core.UTF8ToString(core._kelvane_layout(chosenForm)));

// The panel command's calculation on the fields' texts, as the module's
// JSON: {refusal} or {captions, echo}.
function runRaw(command, texts) {
  const strings = texts.map(utf8);
  const pointers = core._malloc(4 * strings.length + 4);
  const lengths = core._malloc(4 * strings.length + 4);
  strings.forEach(([pointer, length], i) => {
    core.HEAP32[(pointers >> 2) + i] = pointer;
    core.HEAP32[(lengths >> 2) + i] = length;
  });
  const [name] = utf8(command);
  const answer = core.UTF8ToString(core._kelvane_run(name, pointers, lengths, strings.length, chosenForm));
  [name, pointers, lengths, ...strings.map(([pointer]) => pointer)].forEach((p) => core._free(p));
  return answer;
}

const run = (command, texts) => JSON.parse(runRaw(command, texts));

const measure = document.createElement('canvas').getContext('2d');
function textWidth(text, font, points) {
  measure.font = `${points}pt ${font.family}`;
  return measure.measureText(text).width;
}
// Lines are set this far apart, in whole pixels, so the box the fitting
// rule reckons is the box the page draws.
function lineHeight(font, points) {
  measure.font = `${points}pt ${font.family}`;
  const m = measure.measureText('国');
  return Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
}

// A caption fitted to its box by the module's rule, the one the desktop
// window follows: in the table's font where it fits, the echo first on
// further lines down to the button's row, then at the largest smaller
// half-point size that fits; below the smallest size its middle gives way
// to "…" and the whole caption is its tooltip and accessible description.
function fitCaption(element, caption) {
  element.caption = caption;
  if (touching()) {
    // In the touch layout a caption has the screen's width, and wraps whole.
    element.textContent = caption;
    for (const property of ['fontSize', 'lineHeight', 'height']) element.style[property] = '';
    element.cut = false;
    element.removeAttribute('title');
    element.removeAttribute('aria-description');
    return;
  }
  const font = element.font;
  core.textWidth = (text, points) => textWidth(text, font, points);
  core.lineHeight = (points) => lineHeight(font, points);
  const [pointer, length] = utf8(caption);
  const fitted = JSON.parse(core.UTF8ToString(
    core._kelvane_fit(pointer, length, font.points, element.room.width, element.room.height, element.wraps ? 1 : 0)));
  core._free(pointer);
  const spacing = lineHeight(font, fitted.points);
  element.style.fontSize = `${fitted.points}pt`;
  element.style.lineHeight = `${spacing}px`;
  element.textContent = fitted.lines.join('\n');
  if (element.wraps) {
    // The echo grows down by the lines it takes.
    const height = Math.min(Math.max(fitted.lines.length * spacing, element.boxHeight), element.room.height);
    element.style.height = `${height}px`;
  }
  element.cut = fitted.cut;
  if (fitted.cut) {
    element.title = caption;
    element.setAttribute('aria-description', caption);
  } else {
    element.removeAttribute('title');
    element.removeAttribute('aria-description');
  }
}

const form = document.getElementById('Form1');
const box = document.getElementById('box');

// The program's one kind of modal box: its title, the text, one button.
// Closed, it gives the focus back to where it was, or to returnTo.
function showMessage(text, returnTo = document.activeElement) {
  document.getElementById('box-title').textContent = layout.applicationTitle;
  document.getElementById('box-text').textContent = text;
  box.addEventListener('close', () => returnTo?.focus(), {once: true});
  // The box itself gives the focus back, after its close event, to what had
  // it when it opened: make that returnTo.
  if (returnTo && returnTo !== document.activeElement) returnTo.focus({preventScroll: true});
  box.showModal();
  document.getElementById('box-ok').focus();
}

// The window is in the page as the build wrote it (page.cpp): the script
// binds to it by the tables' names, so what is typed before it runs stays.
const byId = (id) => document.getElementById(id);

// What a paste or a drop puts into a field with room for `room` more
// units, by the module's rule, the one the desktop window follows: each
// line end one blank (the browser would drop the last ones), cut where it
// no longer fits and never inside a character: {text, cut}.
function pastedText(pasted, room) {
  const [pointer, length] = utf8(pasted);
  const taken = JSON.parse(core.UTF8ToString(core._kelvane_paste(pointer, length, room)));
  core._free(pointer);
  return taken;
}

// A paste or a drop goes in by that rule, and the page says so when it is
// cut. A key typed into a full field the browser refuses as any field does,
// and nothing is said.
function takePastes(field) {
  const room = () => field.maxLength - field.value.length + (field.selectionEnd - field.selectionStart);
  const put = (pasted) => {
    const {text, cut} = pastedText(pasted, room());
    // As typed text, so that undo takes it back.
    if (!document.execCommand('insertText', false, text)) {
      field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
      field.dispatchEvent(new Event('input', {bubbles: true}));
    }
    if (cut) setTimeout(() => showMessage(layout.fieldCutMessage));
  };
  field.addEventListener('paste', (event) => {
    const pasted = event.clipboardData.getData('text/plain');
    event.preventDefault();
    if (pasted) put(pasted);
  });
  // By then the browser has put the caret where the text is dropped.
  field.addEventListener('beforeinput', (event) => {
    if (event.inputType !== 'insertFromDrop') return;
    const dropped = event.dataTransfer?.getData('text/plain') ?? event.data;
    if (!dropped) return;
    event.preventDefault();
    put(dropped);
  });
}

function bindPanel(table) {
  const panel = byId(table.name);
  const ofKind = (kind) => table.controls.filter((control) => control.kind === kind).map(({name}) => byId(name));
  const fields = ofKind('field');
  const results = ofKind('result');
  const [echo = null] = ofKind('echo');
  const [button] = ofKind('button');
  // A result and the echo are fitted to their boxes in their own fonts.
  for (const control of table.controls) {
    if (!control.room) continue;
    Object.assign(byId(control.name), {font: layout.fonts[control.font], boxHeight: control.height,
      room: {width: control.room[0], height: control.room[1]}, wraps: control.wraps});
  }
  // Every front end takes a paste by one rule, and says when it is cut.
  fields.forEach(takePastes);

  button.addEventListener('click', () => {
    const answer = run(table.command, fields.map((f) => f.value));
    if (answer.refusal !== undefined) {
      showMessage(answer.refusal);
      return;
    }
    answer.captions.forEach((caption, i) => fitCaption(results[i], caption));
    if (echo && answer.echo !== undefined) {
      echo.hidden = false;
      fitCaption(echo, answer.echo);
    }
  });
  for (const field of fields) {
    // Return in any field presses the button; not while an input method
    // is composing Chinese.
    field.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && !event.isComposing) {
        event.preventDefault();
        button.click();
      }
    });
  }
  if (table.resetsResult) {
    const result = results[0];
    panel.querySelector(`[id="${table.resetsResult}"]`)
      .addEventListener('input', () => fitCaption(result, table.resetCaption));
  }
  // Tab goes round the fields and the button, as in the desktop window.
  const ring = [...fields, button];
  panel.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab') return;
    const at = ring.indexOf(document.activeElement);
    if (at < 0) return;
    event.preventDefault();
    ring[(at + (event.shiftKey ? ring.length - 1 : 1)) % ring.length].focus();
  });
  return {panel, firstField: fields[0]};
}

await letInputIn();
window.kelvaneEarly.takeLaterPanels();
const panels = new Map(layout.panels.map((table) => [table.name, bindPanel(table)]));
const visibleFirstField = () => [...panels.values()].find(({panel}) => !panel.hidden).firstField;
const menubar = form.querySelector('.menubar');
// Each heading's button, its menu after it, and how to open that.
const headings = layout.menu.map(bindMenu);
// The panel commands, which carry the check mark.
const commands = layout.menu.flatMap((heading) => heading.commands).filter((command) => command.panel)
  .map(({name}) => byId(name));
// The touch layout keeps every menu open.
const closeMenus = () => touching() || headings.forEach(({button, menu}) => {
  button.setAttribute('aria-expanded', 'false');
  menu.hidden = true;
});
// The commands in the menus' order, as the touch layout lists them.
const listed = () => headings.flatMap(({menu}) => [...menu.querySelectorAll('button')]);

// Where the focus was before the menu bar had it: the About box gives it
// back there.
let focusBeforeMenu = null;
document.addEventListener('focusin', (event) => {
  if (!menubar.contains(event.target) && !box.contains(event.target)) focusBeforeMenu = event.target;
});

// Zooming the window to the screen and showing a panel start before this
// script (early.js).
const {fit, measuredScale, show, takePending} = window.kelvaneEarly;

// Every command but the About command shows a panel.
function choose(command) {
  closeMenus();
  if (!command.panel) {
    showMessage(layout.title, focusBeforeMenu ?? visibleFirstField());
    return;
  }
  // The switching rule is early.js's, which follows it before the module is in.
  show(byId(command.name));
}

function bindMenu(heading) {
  const button = byId(heading.name);
  const menu = button.nextElementSibling;
  for (const command of heading.commands) byId(command.name).addEventListener('click', () => choose(command));
  const open = (focusFirst) => {
    closeMenus();
    button.setAttribute('aria-expanded', 'true');
    menu.hidden = false;
    // A menu under a heading near the right edge stays inside the window.
    menu.style.left = '0px';
    const over = menu.getBoundingClientRect().right - form.getBoundingClientRect().right;
    if (over > 0) menu.style.left = `${-over / measuredScale()}px`;
    if (focusFirst) menu.querySelector('button').focus();
  };
  button.addEventListener('click', () => (menu.hidden ? open(false) : closeMenus()));
  // With a menu open, pointing at another heading opens that one. A
  // finger or a pen enters a heading only as it taps it, and the tap's
  // click would close it again.
  button.addEventListener('pointerenter', (event) => {
    if (event.pointerType !== 'mouse') return;
    if (headings.some((h) => !h.menu.hidden) && menu.hidden) open(false);
  });
  return {button, menu, open};
}
document.addEventListener('pointerdown', (event) => {
  if (!menubar.contains(event.target)) closeMenus();
});

// In the touch layout (a tablet's keyboard) the commands are one open
// list: the arrows go along it, Escape goes back to the panel.
function alongList(event) {
  const items = listed();
  const at = items.indexOf(document.activeElement);
  if (at < 0) return false;
  const step = {ArrowRight: 1, ArrowDown: 1, ArrowLeft: items.length - 1, ArrowUp: items.length - 1}[event.key];
  if (step) items[(at + step) % items.length].focus();
  else if (event.key === 'Escape') visibleFirstField().focus();
  else return false;
  return true;
}

// In the menu bar: the arrows go along the headings and down a menu,
// Escape closes it, then goes back to the panel.
function inMenuBar(event, index) {
  const {button, menu, open} = headings[index];
  const items = [...menu.querySelectorAll('button')];
  const at = items.indexOf(document.activeElement);
  const step = {ArrowRight: 1, ArrowLeft: headings.length - 1}[event.key];
  if (step) {
    const next = headings[(index + step) % headings.length];
    if (menu.hidden) next.button.focus(); else next.open(true);
  } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
    if (menu.hidden) open(true);
    else items[(Math.max(at, 0) + (event.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length].focus();
  } else if (event.key === 'Escape') {
    if (!menu.hidden) {
      closeMenus();
      button.focus();
    } else {
      visibleFirstField().focus();
    }
  } else {
    return false;
  }
  return true;
}

// The keyboard reaches the menu bar by F10, as on the desktop; in the
// touch layout, the panel's own command.
document.addEventListener('keydown', (event) => {
  if (box.open) return;
  const index = headings.findIndex(({button, menu}) =>
    button === document.activeElement || menu.contains(document.activeElement));
  if (event.key === 'F10') {
    event.preventDefault();
    if (touching()) (commands.find((item) => item.getAttribute('aria-checked') === 'true') ?? listed()[0]).focus();
    else headings[0].button.focus();
  } else if (touching() ? alongList(event) : index >= 0 && inMenuBar(event, index)) {
    event.preventDefault();
  }
});

await letInputIn();
followPointer({form, menubar, headings, refit: fit});
// The focus starts in the first field of the panel the page shows, the
// start panel, unless someone has put it elsewhere in the window while
// the module was loading.
if (!form.contains(document.activeElement)) visibleFirstField().focus();
// What was pressed before the module was ready, answered now.
for (const id of takePending()) document.getElementById(id)?.click();
performance.mark('kelvane-window-built');
// The browser compiles the module's code as it is first called: the first
// calculation is made now, unseen, while the user may still be typing, so
// that the first press is answered without that wait.
setTimeout(() => {
  const [first] = layout.panels;
  runRaw(first.command, first.controls.filter(({kind}) => kind === 'field').map(() => '1'));
});
requestAnimationFrame(() => performance.mark('kelvane-window-painted'));

// Any part of a caption cut short copies as the whole caption, as in the
// desktop window, and a part of one on several lines without the breaks:
// a part of a number is no use elsewhere, nor a number broken in two.
document.addEventListener('copy', (event) => {
  const node = getSelection().anchorNode;
  const output = (node?.nodeType === Node.ELEMENT_NODE ? node : node?.parentElement)?.closest('output');
  if (!output?.caption) return;
  if (output.cut) event.clipboardData.setData('text/plain', output.caption);
  else if (output.textContent.includes('\n'))
    event.clipboardData.setData('text/plain', getSelection().toString().replace(/\n/g, ''));
  else return;
  event.preventDefault();
});

// At every check for a release the browser asks the server for sw.js,
// whatever its HTTP cache's copy's headers allow.
if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'});

// What a test drives: the same module the page calculates with.
window.kelvane = {runRaw, layout};
