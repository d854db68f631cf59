// Runs as the page is parsed, right after the window, before the module
// is ready: puts the page's texts in the form its head chose, zooms the
// window to the screen for the first paint, and keeps every press of the
// window's buttons (and Return in a field) until the module, bound to the
// window, can answer them. The build writes this into index.html, after
// kelvaneWords.
(() => {
  const form = document.getElementById('Form1');
  const coarse = matchMedia('(pointer: coarse)');

  // The build writes every text in Simplified, and each one's Taiwan and
  // Hong Kong forms in kelvaneWords, a Map: simplified => [taiwan, hongKong].
  // The texts and attributes under root in the form of the document's
  // lang (form.js).
  const inForm = (root) => {
    const at = {'zh-Hant-TW': 0, 'zh-Hant-HK': 1}[document.documentElement.lang];
    if (at === undefined) return;
    const written = (text) => kelvaneWords.get(text)?.[at] ?? text;
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
    for (let node = walker.currentNode; node; node = walker.nextNode()) {
      if (node.nodeType === Node.TEXT_NODE) node.data = written(node.data);
      else for (const attribute of node.attributes ?? []) attribute.value = written(attribute.value);
    }
  };
  // Everything parsed so far: the head, the message box and the window,
  // which kelvane.css keeps from being painted until its lang, the
  // Simplified its texts are written in, is the document's.
  inForm(document.documentElement);
  form.removeAttribute('lang');

  // The frame round the client and the margin round the window, as
  // kelvane.css gives them: the border's line each side, above the client
  // the title bar and the menu bar with its rule.
  function frame() {
    const css = getComputedStyle(document.documentElement);
    const length = (name) => parseFloat(css.getPropertyValue(name));
    return {
      width: 2 * length('--line'),
      height: length('--title-bar-height') + length('--menu-bar-height') + 3 * length('--line'),
      margin: length('--window-margin'),
    };
  }
  // The zoom at which a window of this size fits the screen, a phone's
  // width or its height, with its margin on either side; at most twice.
  // The screen is measured with the window at its present size, which
  // fits: unzoomed, a window wider than a narrow screen would widen a
  // phone's page first.
  function zoomToFit(width, height, margin) {
    const room = document.documentElement;
    return Math.min(2, (room.clientWidth - 2 * margin) / width, (room.clientHeight - 2 * margin) / height);
  }

  // How many of the pixels the window's boxes are measured in make one of
  // its own: the client's measured width over the width the tables give
  // it. Not the zoom itself: Chromium and Firefox measure a zoomed box
  // zoomed, WebKit measures it as if unzoomed.
  function measuredScale() {
    const client = form.querySelector('.client');
    const width = parseFloat(client?.style.width);
    const measured = client?.getBoundingClientRect().width;
    return width > 0 && measured > 0 ? measured / width : parseFloat(form.style.zoom) || 1;
  }

  // The whole window scaled to the screen; not in the touch layout, which
  // is laid out for the screen. The window's own size is its measured
  // size over the scale it is measured at.
  function fit() {
    if (coarse.matches) {
      form.style.zoom = '';
      return;
    }
    const scale = measuredScale();
    const rect = form.getBoundingClientRect();
    form.style.zoom = String(zoomToFit(rect.width / scale, rect.height / scale, frame().margin));
  }

  // The panels after the first, taken into the client from their
  // template, in the form, the first time one is asked for.
  function takeLaterPanels() {
    const later = document.getElementById('panels');
    if (!later?.content.firstChild) return;
    inForm(later.content);
    form.querySelector('.client').append(later.content);
  }

  // The switching rule, which the module's menus follow too: show the
  // command's panel, hide the others, move the check mark, and the caret
  // to the panel's first field; inputs and results stay as they are.
  // False if the panel is not there (yet).
  function show(command) {
    const client = form.querySelector('.client');
    takeLaterPanels();
    const chosen = document.getElementById(command.dataset.panel);
    if (!chosen || !client.contains(chosen)) return false;
    for (const panel of client.querySelectorAll('fieldset.panel')) panel.hidden = panel !== chosen;
    for (const item of form.querySelectorAll('[data-panel]')) {
      item.setAttribute('aria-checked', String(item === command));
    }
    chosen.querySelector('input').focus();
    return true;
  }

  // Until the module is in, a panel's command shows its panel at once, so
  // that its fields can be typed in; every other press waits for the module.
  const pending = [];
  const keep = (event) => {
    const target = event.target instanceof Element ? event.target : null;
    if (!target || !form.contains(target)) return;
    if (event.type === 'click') {
      const button = target.closest('button');
      if (button?.dataset.panel && show(button)) return;
      if (button?.id) pending.push(button.id);
    } else if (event.key === 'Enter' && !event.isComposing && target.matches('input')) {
      const button = target.closest('fieldset')?.querySelector('button');
      if (button) {
        event.preventDefault();
        pending.push(button.id);
      }
    }
  };
  document.addEventListener('click', keep, true);
  document.addEventListener('keydown', keep, true);

  window.kelvaneEarly = {
    fit,
    measuredScale,
    show,
    takeLaterPanels,
    // The presses so far, in order; from now on the module answers them.
    takePending() {
      document.removeEventListener('click', keep, true);
      document.removeEventListener('keydown', keep, true);
      return pending.splice(0);
    },
  };
  // The first fit, before the window is laid out, from its size as the
  // tables and kelvane.css give it: the client and the frame round it.
  // Measured first, it would be laid out twice, unzoomed and zoomed, every
  // caption shaped and every font asked for at both sizes. The screen is
  // measured with the window out of the layout; the window, laid out once,
  // is then measured round the client, and fitted again if it came out
  // another size (a menu bar wider than the client). Borders are whole
  // pixels: each may be up to a pixel from its zoomed width.
  function fitUnlaidOut() {
    const client = form.querySelector('.client');
    const width = parseFloat(client?.style.width);
    const height = parseFloat(client?.style.height);
    if (coarse.matches || !(width > 0 && height > 0)) {
      fit();
      return;
    }
    form.style.display = 'none';
    const around = frame();
    const zoom = zoomToFit(width + around.width, height + around.height, around.margin);
    form.style.display = '';
    form.style.zoom = String(zoom);
    const outer = form.getBoundingClientRect();
    const inner = client.getBoundingClientRect();
    const scale = measuredScale();
    const slack = 3 * Math.max(1, scale);
    if (Math.abs(outer.width - inner.width - around.width * scale) > slack
        || Math.abs(outer.height - inner.height - around.height * scale) > slack) fit();
  }

  fitUnlaidOut();
  addEventListener('resize', fit);
  coarse.addEventListener('change', fit);
})();
