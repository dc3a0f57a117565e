// Both modeller set-ups in one page, so they share the browser, the styles and the JIT.
import '../../../web/node_modules/bpmn-js/dist/assets/diagram-js.css';
import '../../../web/node_modules/bpmn-js/dist/assets/bpmn-js.css';
import Modeler from '../../../web/node_modules/bpmn-js/lib/Modeler.js';
import '../../../web/src/lib/editor/editor.css';
import modelingModule from '../../../web/src/lib/editor/modeling';
import { vyrPackage } from '../../../web/src/lib/format/vyrPackage';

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

(window as unknown as { importOnce: typeof importOnce }).importOnce = importOnce;
