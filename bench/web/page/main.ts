// Both modeller set-ups in one page, so they share the browser, the styles and the JIT.
import '../../../web/node_modules/bpmn-js/dist/assets/diagram-js.css';
import '../../../web/node_modules/bpmn-js/dist/assets/bpmn-js.css';
import Modeler from '../../../web/node_modules/bpmn-js/lib/Modeler.js';
import '../../../web/src/lib/editor/editor.css';
import modelingModule from '../../../web/src/lib/editor/modeling';
import { vyrPackage } from '../../../web/src/lib/format/vyrPackage';
import { createDefaultDiagram } from '../../../web/src/lib/format/defaultDiagram';
import { afterPaint } from './afterPaint';

type Variant = 'plain' | 'vyr';

function makeModeler(variant: Variant, container: HTMLElement) {
  return variant === 'plain'
    ? new Modeler({ container })
    : new Modeler({ container, additionalModules: [modelingModule], moddleExtensions: { vyr: vyrPackage } });
}

/** Imports `xml` into a fresh modeller and returns the milliseconds importXML took. */
async function importOnce(variant: Variant, xml: string): Promise<number> {
  const container = document.createElement('div');
  container.className = 'host';
  document.body.append(container);
  const modeler = makeModeler(variant, container);
  const start = performance.now();
  await modeler.importXML(xml);
  const elapsed = performance.now() - start;
  modeler.destroy();
  container.remove();
  return elapsed;
}

// The painted measurement mirrors the editor: a modeller that already shows the new-document
// diagram, then one import of the document, a fit, and the frame that shows it.
let standing: { modeler: Modeler; ready: Promise<unknown> } | undefined;

function standingModeler(variant: Variant) {
  if (!standing) {
    const container = document.createElement('div');
    container.className = 'canvas';
    document.body.append(container);
    const modeler = makeModeler(variant, container);
    standing = { modeler, ready: modeler.importXML(createDefaultDiagram('Untitled Workflow')) };
  }
  return standing;
}

/** Milliseconds from the start of the import of `xml` to the frame after it was drawn. */
async function paintOnce(variant: Variant, xml: string): Promise<number> {
  const { modeler, ready } = standingModeler(variant);
  await ready;
  const start = performance.now();
  await modeler.importXML(xml);
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  (modeler.get('canvas') as any).zoom('fit-viewport', 'auto');
  await afterPaint();
  return performance.now() - start;
}

Object.assign(window, { importOnce, paintOnce, standingModeler });
