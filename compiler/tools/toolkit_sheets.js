// The toolkit's style sheets split for the runtime bundle: the file behind a
// sheet's tag keeps only the rules (and of their lists the selectors) that can
// match before the toolkit has made any element of its own; the whole sheet,
// its rules in their order, goes with the loader's packed texts, and the page
// puts it in right after the tag when the toolkit's first module of that kind
// runs (toolkit_sheets_page.js). Until then a page pays nothing for the rules
// of widgets it has not made.
// Used by bundle_runtime.js.
'use strict';

// The top-level rules and at-rules of a minified sheet, each as its text.
function splitRules(text) {
  const rules = [];
  let depth = 0, start = 0, quote = null;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quote) {
      if (c === '\\') ++i;
      else if (c === quote) quote = null;
    } else if (c === '"' || c === "'") {
      quote = c;
    } else if (c === '/' && text[i + 1] === '*') {
      i = text.indexOf('*/', i + 2) + 1;
      if (i === 0) break;
    } else if (c === '{') {
      ++depth;
    } else if (c === '}' || (c === ';' && depth === 0)) {
      if (c === '}') --depth;
      if (depth === 0) {
        rules.push(text.slice(start, i + 1).trim());
        start = i + 1;
      }
    }
  }
  return rules.filter((rule) => rule && !rule.startsWith('/*'));
}

// The selectors of a selector list, split at the commas outside brackets and quotes.
function splitSelectors(list) {
  const selectors = [];
  let depth = 0, start = 0, quote = null;
  for (let i = 0; i < list.length; ++i) {
    const c = list[i];
    if (quote) {
      if (c === '\\') ++i;
      else if (c === quote) quote = null;
    } else if (c === '"' || c === "'") quote = c;
    else if (c === '(' || c === '[') ++depth;
    else if (c === ')' || c === ']') --depth;
    else if (c === ',' && depth === 0) {
      selectors.push(list.slice(start, i));
      start = i + 1;
    }
  }
  selectors.push(list.slice(start));
  return selectors;
}

// Whether a selector needs an element carrying one of the toolkit's own classes
// (a class beginning with ownPrefix) other than earlyClasses, the classes the
// runtime's own elements carry before the toolkit has made anything. What
// stands in a pseudo-class's brackets (:not, :is ...) is no such need.
function needsOwnElement(selector, ownPrefix, earlyClasses = []) {
  const outside = selector.replace(/\((?:[^()]|\([^()]*\))*\)/g, '');
  const own = outside.match(new RegExp(`\\.${ownPrefix}[\\w-]*`, 'g')) || [];
  return own.some((name) => !earlyClasses.includes(name.slice(1)));
}

// A rule that can match on a page where the toolkit has made nothing: a style
// rule with a selector that needs none of its elements, a block (@media,
// @supports) holding one, or a font or animation such rules name.
function matchesBeforeToolkit(rule, ownPrefix, earlyClasses) {
  if (!rule.startsWith('@')) {
    const selectors = rule.slice(0, rule.indexOf('{'));
    return splitSelectors(selectors).some((selector) => !needsOwnElement(selector, ownPrefix, earlyClasses));
  }
  if (/^@(media|supports|layer|container)\b/.test(rule)) {
    const inner = rule.slice(rule.indexOf('{') + 1, -1);
    return splitRules(inner).some((r) => matchesBeforeToolkit(r, ownPrefix, earlyClasses));
  }
  return false;
}

// The name a @font-face or @keyframes rule gives, or null.
function givenName(rule) {
  const font = /^@font-face\s*\{[^}]*font-family:\s*["']?([^"';}]+)/.exec(rule);
  if (font) return font[1].trim();
  const frames = /^@(?:-\w+-)?keyframes\s+([\w-]+)/.exec(rule);
  return frames ? frames[1] : null;
}

// An early style rule with only the selectors of its list that can match
// before the toolkit has made anything: for those elements it is the same rule
// in the same place. A list with a vendor's pseudo-class or pseudo-element stays
// whole, since a browser drops the whole of a list holding one it does not know.
function earlyPart(rule, ownPrefix, earlyClasses) {
  if (rule.startsWith('@')) return rule;
  const brace = rule.indexOf('{'), selectors = splitSelectors(rule.slice(0, brace));
  if (selectors.some((selector) => /::?-/.test(selector))) return rule;
  return selectors.filter((selector) => !needsOwnElement(selector, ownPrefix, earlyClasses)).join(',') +
    rule.slice(brace);
}

// {early, whole}: the text the sheet's own file keeps, and the whole sheet. The
// early rules keep their order; the whole sheet, put in after them, repeats
// them, so that where they meet the toolkit's rules the cascade is the linked
// sheet's.
function splitSheet(text, ownPrefix, earlyClasses) {
  const rules = splitRules(text);
  const early = new Map(rules.filter((rule) => matchesBeforeToolkit(rule, ownPrefix, earlyClasses))
    .map((rule) => [rule, earlyPart(rule, ownPrefix, earlyClasses)]));
  const earlyText = [...early.values()].join('');
  const named = rules.filter((rule) => {
    const name = givenName(rule);
    return name && earlyText.includes(name);
  });
  const kept = rules.filter((rule) => early.has(rule) || named.includes(rule));
  return { early: kept.map((rule) => early.get(rule) || rule).join(''), whole: text };
}

// Whether a selector can match an element the toolkit makes: each of its own
// classes is one of madeClasses or begins with one (the toolkit adds state
// suffixes, dijitButton -> dijitButtonHover).
function canMatchMade(selector, ownPrefix, madeClasses) {
  const outside = selector.replace(/\((?:[^()]|\([^()]*\))*\)/g, '');
  const own = outside.match(new RegExp(`\\.${ownPrefix}[\\w-]*`, 'g')) || [];
  return own.every((name) => madeClasses.some((made) => name.slice(1).startsWith(made)));
}

// The sheet without the style rules that need an element of a kind the toolkit
// never makes on a page (madeClasses: every own class its modules name). A rule
// goes only whole, so that the browser reads what stays as it read the sheet;
// blocks keep what remains inside them, other at-rules stay.
function dropUnmadeRules(text, ownPrefix, madeClasses) {
  const keep = (rule) => {
    if (/^@(media|supports|layer|container)\b/.test(rule)) {
      const inner = splitRules(rule.slice(rule.indexOf('{') + 1, -1)).map(keep).join('');
      return inner ? `${rule.slice(0, rule.indexOf('{') + 1)}${inner}}` : '';
    }
    if (rule.startsWith('@')) return rule;
    const selectors = splitSelectors(rule.slice(0, rule.indexOf('{')));
    return selectors.some((selector) => canMatchMade(selector, ownPrefix, madeClasses)) ? rule : '';
  };
  return splitRules(text).map(keep).join('');
}

module.exports = { splitRules, splitSheet, matchesBeforeToolkit, dropUnmadeRules };
