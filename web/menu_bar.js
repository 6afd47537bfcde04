'use strict';
// The program's menu as an HTML menu bar, built from the lines the program
// sends (its menu table, as loaded): the same items, identifiers, check marks
// and '&' mnemonics, an entry whose text starts with a backspace (and all
// after it) at the right end. Keyboard: F10 or Alt alone enters the bar,
// Alt+letter opens an entry, arrows move, Enter or Space chooses, a letter
// chooses by its mnemonic, Escape backs out. An item's text after a tab is
// its shortcut ("Save\tCtrl+S"), shown beside it and taken from the page.
function VolutrixMenuBar(bar, onCommand, onLeave) {
  const roots = [];
  const stack = [];          // the open lines' parents while building
  const items = new Map();   // identifier -> button of a command item
  const shortcuts = new Map();  // normalised key combination -> identifier
  let altAlone = false;

  // "Ctrl+Shift+S" -> "ctrl+shift+s", the same as comboOf gives for the key.
  function normalised(shortcut) {
    const parts = shortcut.split('+').map((p) => p.trim().toLowerCase()).filter((p) => p !== '');
    const key = parts.pop() || '';
    const has = (m) => parts.includes(m);
    return `${has('ctrl') ? 'ctrl+' : ''}${has('alt') ? 'alt+' : ''}${has('shift') ? 'shift+' : ''}${key}`;
  }
  const comboOf = (e) => `${e.ctrlKey ? 'ctrl+' : ''}${e.altKey ? 'alt+' : ''}${e.shiftKey ? 'shift+' : ''}` +
    e.key.toLowerCase();

  function parse(text) {
    let shortcut = '';
    const tab = text.indexOf('\t');
    if (tab >= 0) { shortcut = text.slice(tab + 1); text = text.slice(0, tab); }
    let right = false;
    if (text.startsWith('\b')) { right = true; text = text.slice(1); }
    let label = '', mnemonic = '', underlineAt = -1;
    for (let i = 0; i < text.length; ++i) {
      if (text[i] === '&' && i + 1 < text.length) {
        ++i;
        if (text[i] !== '&' && underlineAt < 0) { underlineAt = label.length; mnemonic = text[i].toLowerCase(); }
      }
      label += text[i];
    }
    return { label, mnemonic, underlineAt, right, shortcut };
  }

  function labelNode(node) {
    const span = document.createElement('span');
    span.className = 'label';
    if (node.underlineAt < 0) {
      span.textContent = node.label;
    } else {
      span.append(node.label.slice(0, node.underlineAt));
      const u = document.createElement('u');
      u.textContent = node.label[node.underlineAt];
      span.append(u, node.label.slice(node.underlineAt + 1));
    }
    return span;
  }

  function addLine(depth, text, id, checked, popup) {
    const node = Object.assign(parse(text), { id, checked, popup, children: [], depth });
    stack.length = depth;
    if (depth === 0) roots.push(node); else if (stack[depth - 1]) stack[depth - 1].children.push(node);
    stack[depth] = node;
  }

  function setCheck(button, checked) {
    // A mark, or nothing at all, as the desktop's menus show them.
    button.setAttribute('role', checked ? 'menuitemcheckbox' : 'menuitem');
    if (checked) button.setAttribute('aria-checked', 'true'); else button.removeAttribute('aria-checked');
    button.querySelector('.mark').textContent = checked ? '\u2713' : '';
  }

  function makeMenu(nodes) {
    const menu = document.createElement('div');
    menu.setAttribute('role', 'menu');
    menu.hidden = true;
    for (const node of nodes) {
      const item = document.createElement('div');
      item.className = 'item';
      if (node.label === '' && node.id === 0 && !node.popup) {
        const hr = document.createElement('hr');
        hr.setAttribute('role', 'separator');
        menu.append(hr);
        continue;
      }
      const button = document.createElement('button');
      button.type = 'button';
      button.tabIndex = -1;
      const mark = document.createElement('span');
      mark.className = 'mark';
      mark.setAttribute('aria-hidden', 'true');
      button.append(mark, labelNode(node));
      if (node.shortcut) {
        const keys = document.createElement('span');
        keys.className = 'shortcut';
        keys.textContent = node.shortcut;
        button.append(keys);
        button.setAttribute('aria-keyshortcuts', node.shortcut);
        shortcuts.set(normalised(node.shortcut), node.id);
      }
      button.vxNode = node;
      item.append(button);
      if (node.popup) {
        button.setAttribute('role', 'menuitem');
        button.setAttribute('aria-haspopup', 'menu');
        button.setAttribute('aria-expanded', 'false');
        const arrow = document.createElement('span');
        arrow.className = 'arrow';
        arrow.setAttribute('aria-hidden', 'true');
        arrow.textContent = '\u25b8';
        button.append(arrow);
        const sub = makeMenu(node.children);
        button.vxMenu = sub;
        item.append(sub);
      } else {
        setCheck(button, node.checked);
        items.set(node.id, button);
        button.dataset.id = String(node.id);
      }
      menu.append(item);
    }
    return menu;
  }

  function done() {
    bar.textContent = '';
    for (const node of roots) {
      const entry = document.createElement('div');
      entry.className = 'entry' + (node.right && !bar.querySelector('.right') ? ' right' : '');
      const button = document.createElement('button');
      button.type = 'button';
      button.tabIndex = -1;
      button.setAttribute('role', 'menuitem');
      button.append(labelNode(node));
      button.vxNode = node;
      entry.append(button);
      if (node.popup) {
        button.setAttribute('aria-haspopup', 'menu');
        button.setAttribute('aria-expanded', 'false');
        const menu = makeMenu(node.children);
        button.vxMenu = menu;
        entry.append(menu);
      } else {
        items.set(node.id, button);
        button.dataset.id = String(node.id);
      }
      bar.append(entry);
    }
    const first = entries()[0];
    if (first) first.tabIndex = 0;
  }

  // --- opening, closing, moving -------------------------------------------
  const entries = () => Array.from(bar.querySelectorAll(':scope > .entry > button'));
  function focusFirstEntry() {
    const first = entries()[0];
    if (first) first.focus();
  }
  const buttonsOf = (menu) => Array.from(menu.querySelectorAll(':scope > .item > button'));
  const openEntry = () => entries().find((b) => b.classList.contains('open'));

  function closeFrom(menu) {
    for (const b of menu.querySelectorAll('button[aria-expanded="true"]')) {
      b.setAttribute('aria-expanded', 'false');
      b.classList.remove('open');
      b.vxMenu.hidden = true;
    }
  }

  function closeAll() {
    for (const b of entries()) {
      if (b.vxMenu) { closeFrom(b.vxMenu); b.vxMenu.hidden = true; }
      b.classList.remove('open');
      if (b.vxMenu) b.setAttribute('aria-expanded', 'false');
    }
  }

  function open(button, focusFirst) {
    const menu = button.vxMenu;
    if (!menu) return;
    const parentMenu = button.closest('[role="menu"]');
    if (parentMenu) closeFrom(parentMenu); else closeAll();
    button.classList.add('open');
    button.setAttribute('aria-expanded', 'true');
    menu.hidden = false;
    if (focusFirst) {
      const first = buttonsOf(menu)[0];
      if (first) first.focus();
    }
  }

  function leave() {
    closeAll();
    onLeave();
  }

  function choose(button) {
    const node = button.vxNode;
    if (node.popup) { open(button, true); return; }
    leave();
    // The mark is the program's to move: choosing only sends the command.
    onCommand(node.id);
  }

  function focusEntry(offset) {
    const list = entries();
    const current = list.indexOf(openEntry() || document.activeElement.closest('.entry')?.firstElementChild);
    const next = list[(current + offset + list.length) % list.length];
    const wasOpen = !!openEntry();
    closeAll();
    next.focus();
    if (wasOpen && next.vxMenu) open(next, true);
  }

  function byMnemonic(buttons, letter) {
    return buttons.find((b) => b.vxNode.mnemonic === letter);
  }

  bar.addEventListener('click', (e) => {
    const button = e.target.closest('button');
    if (!button) return;
    if (!button.closest('[role="menu"]') && button.vxMenu) {
      if (button.classList.contains('open')) leave(); else open(button, false);
      return;
    }
    choose(button);
  });

  bar.addEventListener('mouseover', (e) => {
    const button = e.target.closest('button');
    if (!button) return;
    if (!button.closest('[role="menu"]')) {
      // Moving along the bar with a drop-down open opens the one beneath.
      if (openEntry() && openEntry() !== button && button.vxMenu) open(button, false);
      return;
    }
    button.focus();
    if (button.vxMenu) open(button, false); else closeFrom(button.closest('[role="menu"]'));
  });

  bar.addEventListener('keydown', (e) => {
    const button = e.target.closest('button');
    if (!button) return;
    const menu = button.closest('[role="menu"]');
    let handled = true;
    if (!menu) {
      switch (e.key) {
        case 'ArrowLeft': focusEntry(-1); break;
        case 'ArrowRight': focusEntry(1); break;
        case 'ArrowDown': case 'Enter': case ' ': choose(button); break;
        case 'Escape': case 'F10': leave(); break;
        default: {
          const hit = e.key.length === 1 && byMnemonic(entries(), e.key.toLowerCase());
          if (hit) { hit.focus(); choose(hit); } else handled = false;
        }
      }
    } else {
      const list = buttonsOf(menu);
      const at = list.indexOf(button);
      const parentButton = menu.parentElement.querySelector(':scope > button');
      const inSub = !!parentButton.closest('[role="menu"]');
      switch (e.key) {
        case 'ArrowDown': list[(at + 1) % list.length].focus(); break;
        case 'ArrowUp': list[(at - 1 + list.length) % list.length].focus(); break;
        case 'Home': list[0].focus(); break;
        case 'End': list[list.length - 1].focus(); break;
        case 'Enter': case ' ': choose(button); break;
        case 'ArrowRight':
          if (button.vxMenu) open(button, true); else focusEntry(1);
          break;
        case 'ArrowLeft':
          if (inSub) { closeFrom(parentButton.closest('[role="menu"]')); parentButton.focus(); } else focusEntry(-1);
          break;
        case 'Escape':
          if (inSub) { closeFrom(parentButton.closest('[role="menu"]')); parentButton.focus(); }
          else { closeAll(); parentButton.focus(); }
          break;
        case 'F10': leave(); break;
        case 'Tab': leave(); break;
        default: {
          const hit = e.key.length === 1 && byMnemonic(list, e.key.toLowerCase());
          if (hit) { hit.focus(); choose(hit); } else handled = false;
        }
      }
    }
    if (handled) { e.preventDefault(); e.stopPropagation(); }
  });

  document.addEventListener('pointerdown', (e) => {
    if (!bar.contains(e.target) && openEntry()) closeAll();
  });

  // Keys pressed anywhere on the page that belong to the menus: F10 and Alt
  // alone enter the bar, Alt with an entry's letter opens it. Answers
  // whether the key was taken.
  function pageKey(e) {
    if (e.type === 'keyup') {
      const enter = e.key === 'Alt' && altAlone;
      altAlone = false;
      if (enter) { focusFirstEntry(); return true; }
      return false;
    }
    altAlone = e.key === 'Alt';
    const shortcut = shortcuts.get(comboOf(e));
    if (shortcut !== undefined && (e.ctrlKey || e.altKey || e.key.length > 1)) {
      closeAll();
      onCommand(shortcut);
      return true;
    }
    if (e.key === 'F10' && !e.altKey && !e.ctrlKey && !e.metaKey) {
      focusFirstEntry();
      return true;
    }
    if (e.altKey && !e.ctrlKey && !e.metaKey && e.key.length === 1) {
      const hit = byMnemonic(entries(), e.key.toLowerCase());
      if (hit) { hit.focus(); choose(hit); return true; }
    }
    return false;
  }

  function check(id, checked) {
    const button = items.get(id);
    if (button && button.querySelector('.mark')) setCheck(button, checked);
  }

  return { addLine, done, check, pageKey, contains: (node) => bar.contains(node) };
}
