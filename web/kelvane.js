// Builds the window Form1 from the tables the core module carries, and runs
// every calculation in that module: the page writes no caption, message,
// unit or position of its own, only how the desktop window behaves.
import {followPointer, touching} from './touch.js';

// Without WebAssembly, or without core.wasm, nothing can be calculated:
// the page says so in its own words, as the module's texts are out of reach,
// and the window it shows takes no input.
let core;
try {
  const {default: createCore} = await import('./core.js');
  core = await createCore();
} catch (error) {
  const failure = document.getElementById('failure');
  failure.textContent = typeof WebAssembly === 'object'
    ? 'Kelvane 的计算模块未能加载，无法计算。请检查网络连接后刷新页面。'
    : '此浏览器不支持 WebAssembly，Kelvane 无法计算。请换用较新的浏览器。';
  failure.hidden = false;
  document.getElementById('Form1').inert = true;
  throw error;
}
const layout = JSON.parse(core.UTF8ToString(core._kelvane_layout()));

// The only place that knows the twip: 15 twips make one CSS pixel.
const px = (twips) => Math.round(twips / 15);

function place(element, [left, top, width, height]) {
  Object.assign(element.style, {left: `${px(left)}px`, top: `${px(top)}px`, width: `${px(width)}px`,
    height: `${px(height)}px`});
}

function utf8(text) {
  const length = core.lengthBytesUTF8(text);
  const pointer = core._malloc(length + 1);
  core.stringToUTF8(text, pointer, length + 1);
  return [pointer, length];
}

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
  const answer = core.UTF8ToString(core._kelvane_run(name, pointers, lengths, strings.length));
  [name, pointers, lengths, ...strings.map(([pointer]) => pointer)].forEach((p) => core._free(p));
  return answer;
}

const run = (command, texts) => JSON.parse(runRaw(command, texts));

// The font of a role: its faces in order of choice, then a generic family.
function fontOf(role) {
  const font = layout.fonts[role];
  return {family: [...font.faces.map((face) => `"${face}"`), 'serif'].join(', '), points: font.points};
}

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

// The window as the build wrote it into the page (prerender.mjs), its
// elements in the order this script makes them: the script binds to them
// rather than make new ones, so what is typed before it runs stays.
const prebuilt = (() => {
  if (!form.dataset.order) return [];
  const all = form.querySelectorAll('*');
  return form.dataset.order.split(' ').map((i) => all[Number(i)]);
})();
// A bound element is already in its place: appending it again would move
// it, and take the focus from a field being typed in.
function keepInPlace(parent) {
  parent.append = (...nodes) => {
    for (const node of nodes) if (node.parentNode !== parent) Element.prototype.append.call(parent, node);
  };
}
if (prebuilt.length) keepInPlace(form);

function element(tag, attributes = {}, text = '') {
  if (prebuilt.length && prebuilt[0]?.localName !== tag) {
    // Not the window this script makes: make it anew.
    prebuilt.length = 0;
    form.replaceChildren();
  }
  const bound = prebuilt.shift();
  if (bound) keepInPlace(bound);
  const e = bound ?? document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
  if (text) e.textContent = text;
  return e;
}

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

function buildPanel(table) {
  const panel = element('fieldset', {id: table.name, class: 'panel'});
  place(panel, layout.panelPlace);
  panel.append(element('legend', {}, table.caption));
  const fields = [];
  const results = [];
  let echo = null;
  let button = null;
  for (const control of table.controls) {
    let e;
    switch (control.kind) {
    case 'label':
      e = element('label', {}, control.caption);
      break;
    case 'field':
      // A phone shows its numeric keypad, its Return key labelled "go"
      // (前往): no keyboard has a label that says 计算.
      e = element('input', {type: 'text', inputmode: 'decimal', enterkeyhint: 'go', autocomplete: 'off',
        spellcheck: 'false'});
      fields.push(e);
      break;
    // A result is named by the caption before it, or where that would not
    // tell it from another, by the module's name for it, as is the echo.
    case 'result':
      e = element('output', control.accessibleName ? {class: 'result', 'aria-label': control.accessibleName}
        : {class: 'result', 'aria-labelledby': control.labelledBy});
      results.push(e);
      break;
    case 'echo':
      e = element('output', {class: 'echo', 'aria-label': control.accessibleName}, control.caption);
      e.hidden = true;
      echo = e;
      break;
    case 'button':
      e = element('button', {type: 'button'}, control.caption);
      button = e;
      break;
    }
    e.id = control.name;
    e.classList.add('control');
    place(e, control.at);
    if (control.kind !== 'field') {
      const font = fontOf(control.font);
      e.style.fontFamily = font.family;
      e.style.fontSize = `${font.points}pt`;
      e.font = font;
    }
    if (control.room) {
      e.room = {width: px(control.room[2]), height: px(control.room[3])};
      e.boxHeight = px(control.at[3]);
      e.wraps = control.wraps;
    }
    if (control.kind === 'field') {
      // Every front end holds the same texts, and says when a paste is cut.
      e.maxLength = layout.maxFieldLength;
      takePastes(e);
    }
    panel.append(e);
  }
  // Each field is labelled by its caption.
  for (const control of table.controls)
    if (control.kind === 'field') panel.querySelector(`[id="${control.labelledBy}"]`).htmlFor = control.name;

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

function build() {
  document.title = layout.title;
  form.style.font = `${fontOf('default').points}pt ${fontOf('default').family}`;
  // The drawn title bar is the page's heading.
  form.append(element('h1', {class: 'titlebar'}, layout.title));

  // The window is a page of captions and fields, which a screen reader
  // reads in its own reading mode; only in the menu bar does the page take
  // the arrow keys, and its role, a menu bar, has a screen reader pass
  // them on there.
  const menubar = element('div', {class: 'menubar', role: 'menubar'});
  const songMenu = fontOf('Song9');
  menubar.style.font = `${songMenu.points}pt ${songMenu.family}`;
  form.append(menubar);

  const commands = [];
  const headings = [];
  // Where the focus was before the menu bar had it: the About box gives it
  // back there.
  let focusBeforeMenu = null;
  document.addEventListener('focusin', (event) => {
    if (!menubar.contains(event.target) && !box.contains(event.target)) focusBeforeMenu = event.target;
  });
  // The touch layout keeps every menu open.
  const closeMenus = () => touching() || headings.forEach(({button, menu}) => {
    button.setAttribute('aria-expanded', 'false');
    menu.hidden = true;
  });
  // Every command but the About command shows a panel.
  const choose = (command) => {
    closeMenus();
    if (!command.panel) {
      showMessage(layout.title, focusBeforeMenu ?? visibleFirstField());
      return;
    }
    // The switching rule: show the chosen panel, hide the others, move the
    // check mark; inputs and results stay as they are.
    for (const [name, {panel}] of panels) panel.hidden = name !== command.panel;
    for (const item of commands) item.setAttribute('aria-checked', String(item.id === command.name));
    const chosen = panels.get(command.panel);
    place(chosen.panel, layout.panelPlace);
    chosen.firstField.focus();
  };
  for (const heading of layout.menu) {
    const wrapper = element('div', {class: 'heading'});
    const button = element('button', {type: 'button', id: heading.name, role: 'menuitem', 'aria-haspopup': 'true',
      'aria-expanded': 'false', tabindex: '-1'}, heading.caption);
    const menu = element('div', {class: 'menu', role: 'menu', 'aria-labelledby': heading.name});
    menu.hidden = true;
    for (const command of heading.commands) {
      const panelCommand = Boolean(command.panel);
      const item = element('button', {type: 'button', id: command.name, role: panelCommand ? 'menuitemradio' : 'menuitem',
        tabindex: '-1'}, command.caption);
      if (panelCommand) {
        item.setAttribute('aria-checked', 'false');
        commands.push(item);
      }
      item.addEventListener('click', () => choose(command));
      menu.append(item);
    }
    const open = (focusFirst) => {
      closeMenus();
      button.setAttribute('aria-expanded', 'true');
      menu.hidden = false;
      // A menu under a heading near the right edge stays inside the window.
      menu.style.left = '0px';
      const over = menu.getBoundingClientRect().right - form.getBoundingClientRect().right;
      if (over > 0) menu.style.left = `${-over / (parseFloat(form.style.zoom) || 1)}px`;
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
    headings.push({button, menu, open});
    wrapper.append(button, menu);
    menubar.append(wrapper);
  }
  document.addEventListener('pointerdown', (event) => {
    if (!menubar.contains(event.target)) closeMenus();
  });

  const client = element('div', {class: 'client'});
  client.style.width = `${px(layout.client[0])}px`;
  client.style.height = `${px(layout.client[1])}px`;
  form.append(client);

  // The panels come last: the page as built holds the window up to the
  // first panel, and the others are made here anew (prerender.mjs).
  const panels = new Map();
  for (const table of layout.panels) {
    const built = buildPanel(table);
    built.panel.hidden = table !== layout.panels[0];
    client.append(built.panel);
    panels.set(table.name, built);
  }

  // The keyboard reaches the menu bar by F10, as on the desktop. In the
  // touch layout (a tablet's keyboard) the commands are one open list: F10
  // reaches the panel's own command, the arrows go along the list.
  const visibleFirstField = () => [...panels.values()].find(({panel}) => !panel.hidden).firstField;
  const listed = () => headings.flatMap(({menu}) => [...menu.querySelectorAll('button')]);
  const alongList = (event) => {
    const items = listed();
    const at = items.indexOf(document.activeElement);
    if (at < 0) return false;
    const step = {ArrowRight: 1, ArrowDown: 1, ArrowLeft: items.length - 1, ArrowUp: items.length - 1}[event.key];
    if (step) items[(at + step) % items.length].focus();
    else if (event.key === 'Escape') visibleFirstField().focus();
    else return false;
    return true;
  };
  document.addEventListener('keydown', (event) => {
    if (box.open) return;
    const index = headings.findIndex(({button, menu}) =>
      button === document.activeElement || menu.contains(document.activeElement));
    if (event.key === 'F10') {
      event.preventDefault();
      if (touching()) (commands.find((item) => item.getAttribute('aria-checked') === 'true') ?? listed()[0]).focus();
      else headings[0].button.focus();
    } else if (touching()) {
      if (alongList(event)) event.preventDefault();
    } else if (index >= 0) {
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
        return;
      }
      event.preventDefault();
    }
  });

  form.hidden = false;
  followPointer({form, menubar, headings, refit: fit});
  // The focus starts in the first field, unless someone has put it
  // elsewhere in the window while the module was loading.
  if (!form.contains(document.activeElement)) panels.get(layout.panels[0].name).firstField.focus();
}

// Zooming the window to the screen starts before this script (early.js).
const {fit, takePending} = window.kelvaneEarly;

build();
// What was pressed before the module was ready, answered now.
for (const id of takePending()) document.getElementById(id)?.click();
performance.mark('kelvane-window-built');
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
