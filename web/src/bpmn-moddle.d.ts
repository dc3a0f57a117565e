// bpmn-moddle ships no type declarations; the format tests use it untyped.
declare module 'bpmn-moddle';
