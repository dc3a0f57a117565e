import { describe, expect, it } from 'vitest';
import { get } from 'svelte/store';
import { baseName } from '../../src/lib/stores/baseName';
import { createDocumentStore } from '../../src/lib/stores/documentStore';
import { createWindowTitle } from '../../src/lib/stores/windowTitle';
import { isGuideSeen, markGuideSeen } from '../../src/lib/stores/guideSeen';

describe('window title', () => {
  it.each([
    ['C:\\Work\\flow.vyr', 'flow.vyr'],
    ['/home/work/plan.bpmn', 'plan.bpmn'],
    ['C:/Work\\x.vyr', 'x.vyr'],
    ['C:\\Work/y.vyr', 'y.vyr'],
    ['/home/work/', ''],
    ['plain.vyr', 'plain.vyr']
  ])('base name of %s is %s', (path, name) => {
    expect(baseName(path)).toBe(name);
  });

  it.each([
    [null, 'Untitled'],
    ['', 'Untitled'],
    ['/docs/Untitled', 'Untitled'],
    ['/docs/flow.vyr', 'flow.vyr']
  ])('of file path %s is %s', (path, title) => {
    const doc = createDocumentStore();
    doc.setFilePath(path);
    expect(get(createWindowTitle(doc))).toBe(title);
  });

  it('tells observers only when the text changes', () => {
    const doc = createDocumentStore();
    const seen: string[] = [];
    createWindowTitle(doc).subscribe((t) => seen.push(t));
    doc.markDirty();
    doc.setFilePath('/a/flow.vyr');
    doc.markClean();
    doc.setFilePath('/b/flow.vyr');
    expect(seen).toEqual(['Untitled', 'flow.vyr']);
  });
});

describe('guide flag', () => {
  const storage = (value: string | null) => {
    const items = new Map<string, string>();
    if (value !== null) items.set('vyr-guide-seen', value);
    return { getItem: (k: string) => items.get(k) ?? null, setItem: (k: string, v: string) => void items.set(k, v), items };
  };

  it.each([
    [null, false],
    ['', false],
    ['1', true],
    ['yes', true]
  ])('stored %s counts as seen: %s', (value, seen) => {
    expect(isGuideSeen(storage(value))).toBe(seen);
  });

  it('stores "1" and ignores failing storage', () => {
    const s = storage(null);
    markGuideSeen(s);
    expect(s.items.get('vyr-guide-seen')).toBe('1');
    const broken = { getItem: () => { throw new Error('x'); }, setItem: () => { throw new Error('x'); } };
    expect(isGuideSeen(broken)).toBe(false);
    expect(() => markGuideSeen(broken)).not.toThrow();
  });
});
