import CustomPalette from './CustomPalette';
import CustomRenderer from './CustomRenderer';
import CustomContextPad from './CustomContextPad';
import CustomRules from './CustomRules';

/** The program's four modelling services, created at modeller start-up in this order. */
export default {
  __init__: ['customPalette', 'customRenderer', 'customContextPad', 'customRules'],
  customPalette: ['type', CustomPalette],
  customRenderer: ['type', CustomRenderer],
  customContextPad: ['type', CustomContextPad],
  customRules: ['type', CustomRules]
};
